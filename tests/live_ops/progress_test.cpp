// Progress popups: what a level's end leaves in the level-win tracker's flag, and which events show
// their progress popup back in the main menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/composition/main_container.h"
#include "core_game/level_flow/level_manager.h"
#include "core_game/popups/level_exit_popup.h"
#include "core_game/popups/lose_popup.h"
#include "core_game/popups/return_to_game_popup.h"
#include "foundation/loading/loading_manager.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/progress/event_progress_manager.h"
#include "live_ops/progress/event_progress_track_controller.h"
#include "live_ops/progress/level_win_tracker.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "tests/levelend/level_end_fixture.h"

namespace {

using levelend_test::MainContainer;
using live_ops::LevelWinTracker;

// Active events are stored by the type of their configuration, so events that run side by side in
// one test need a type each.
struct TrackA : live_ops::BaseLiveOpsEventConfig {};
struct TrackB : live_ops::BaseLiveOpsEventConfig {};
struct Untracked : live_ops::BaseLiveOpsEventConfig {};
struct OtherTracker : live_ops::BaseLiveOpsEventConfig {};

// Plays real levels through the level-end fixture and reads the result from two places: the
// tracker's flag in the live-ops container and the name of the popup on screen.
class ProgressTest : public levelend_test::LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    // Activate derives the main popup's key from the event id as "Main-" plus the id, so every id
    // used below has its template here.
    for (const char* key : {"Progress-A", "Main-A", "Main-B", "Main-C", "Main-D"})
      h.world().assets().RegisterTemplate(key, [](engine::GameObject& root) {
        root.AddComponent<engine::Image>();
        root.AddComponent<foundation::BasePopupController>();
      });
    // A place to leave a level for without passing through the main menu, which would act on the
    // flag itself.
    h.world().scenes().Register("Empty", 8, [](engine::Scene&) {});
  }
  // Init runs on every access, so it has to keep what is already there: Activate adds models
  // through here one by one and the tests read them back.
  live_ops::LiveOpsSubContainer& LiveOps() {
    auto& liveOps = *MainContainer::LiveOpsSubContainer();
    liveOps.Init();
    return liveOps;
  }
  // Puts the model straight into the collection as already activated, with no registry, loader or
  // conditions involved. The order of calls is the order of the events. The returned configuration
  // is the one the model holds, so a test may still change it afterwards.
  template <class Config>
  std::shared_ptr<Config> Activate(const std::string& id, bool tracks, const std::string& tracker) {
    auto config = std::make_shared<Config>();
    config->eventId = id;
    config->mainPopupKey = "Main-" + id;
    config->hasToTrackProgress = tracks;
    config->trackerType = tracker;
    auto model = std::make_shared<live_ops::EventActivationModel>();
    model->config = config;
    model->hasActivated = true;
    LiveOps().EventModelCollection.Add(typeid(Config), model);
    return config;
  }
  // The flag as the menu reads it; absent reads as "none".
  std::string Flag() {
    // Absent and lowered are kept apart: "none" means that nothing has written the flag yet,
    // "false" that it was written and is down.
    auto& flags = LiveOps().TrackerProgressCollection;
    if (!flags.ContainsKey(LevelWinTracker::kClassName)) return "none";
    return flags.Item(LevelWinTracker::kClassName) ? "true" : "false";
  }
  // Popups go first so that none is left on screen for the next step; the frames then let the old
  // scene end.
  void LeaveToEmptyScene() {
    MainContainer::PopupManager()->RemoveAllPopups();
    h.world().scenes().LoadScene("Empty");
    h.Frames(3);
  }
  // The main menu's component, in a scene of its own.
  void ShowProgressPopups() {
    engine::GameObject::Create("EventProgressShowController")
        ->AddComponent<live_ops::EventProgressShowController>();
    Settle();
  }
  std::string ActiveName() {
    engine::GameObject* popup = MainContainer::PopupManager()->GetAtivePopup();
    return popup ? popup->name : "";
  }
  // Losing does not lead to the lose popup at once: the offer to go on comes first and has to be
  // closed. A failed assertion here returns from this helper only, not from the test that called
  // it.
  void DeclineRevive() {
    Level().LoseLevel();
    Settle();
    auto* offer = Active<core_game::ReturnToGamePopup>();
    ASSERT_NE(offer, nullptr);
    Tap(offer->closeButtons[0].Get());
    Settle();
    ASSERT_NE(Active<core_game::LosePopup>(), nullptr);
  }
  // Takes the player's own way out: the return button, the warning it opens, then that popup's
  // exit button. The run of 3 seconds covers the change to the main menu, which the last assertion
  // confirms.
  void ExitByButton() {
    Data().SetPlayerHeart(5);
    engine::GameObject* back = h.Find("CoreGameCanvas/ReturnButton");
    ASSERT_NE(back, nullptr);
    Tap(back->GetComponent<engine::Button>());
    Settle();
    auto* exit = Active<core_game::LevelExitPopup>();
    ASSERT_NE(exit, nullptr);
    Tap(exit->levelExitButton.Get());
    h.RunFor(3.0);
    ASSERT_EQ(ActiveSceneName(), "MainMenu");
  }
};

TEST_F(ProgressTest, AWonLevelShowsTheFirstTrackingEventsProgressPopupOnceAndLowersTheFlag) {
  auto a = Activate<TrackA>("A", true, LevelWinTracker::kClassName);
  // Set after activation, yet it counts, since the model shares this object.
  a->hasDifferentProgressPopup = true;
  a->progressPopupKey = "Progress-A";
  // C uses the same tracker but does not track, and stands between A and B so that skipping it
  // matters to the order.
  Activate<Untracked>("C", false, LevelWinTracker::kClassName);
  Activate<TrackB>("B", true, LevelWinTracker::kClassName);
  Activate<OtherTracker>("D", true, "Features.NoSuchTracker");
  PlayMain(0);
  Level().WinLevel();
  Settle();
  EXPECT_EQ(Flag(), "true");
  LeaveToEmptyScene();

  ShowProgressPopups();
  EXPECT_EQ(ActiveName(), "Progress-A") << "its own progress popup, not its main one";
  EXPECT_EQ(Flag(), "false");
  // Closing A's popup gives the queue room, so a popup queued for B would now appear.
  Active<foundation::BasePopupController>()->Close();
  Settle();
  EXPECT_EQ(ActiveName(), "")
      << "B shares the tracker and shows nothing in this pass; C does not track, D names no tracker";
  ShowProgressPopups();
  EXPECT_EQ(ActiveName(), "") << "the flag is down: a later menu shows nothing";
}

TEST_F(ProgressTest, TheProgressPopupWaitsUntilTheQueueMayShowAPopup) {
  Activate<TrackB>("B", true, LevelWinTracker::kClassName);
  // Raised by hand, as no level is played in this test.
  LiveOps().TrackerProgressCollection.SetItem(LevelWinTracker::kClassName, true);
  // Main-C belongs to no active event here; it only keeps the screen occupied.
  MainContainer::PopupManager()->ShowPopup("Main-C");
  Settle();
  ShowProgressPopups();
  EXPECT_EQ(ActiveName(), "Main-C");
  EXPECT_EQ(Flag(), "true") << "nothing queued while another popup is on screen";
  // Nothing shows the progress again by hand: the component made above is still waiting and goes
  // on once the screen is free.
  MainContainer::PopupManager()->RemoveAllPopups();
  Settle();
  EXPECT_EQ(ActiveName(), "Main-B") << "the main popup, the event having no progress popup of its own";
  EXPECT_EQ(Flag(), "false");
}

// What each way out of a level leaves in the flag, from each flag it may find.
// No event shows progress here, so the main menu the exit leads to leaves the flag as the level left it.
TEST_F(ProgressTest, AWinRaisesTheFlagTheLosePopupLowersItAndTheExitButtonKeepsIt) {
  struct Case {
    const char* end;
    bool before;
    const char* after;
  };
  // Winning gives "true" from either value, and the exit button is tried from both values to show
  // that it passes the flag through instead of writing one of its own.
  const Case cases[] = {
      {"win", false, "true"},   {"lose", true, "false"}, {"exit", true, "true"},
      {"exit", false, "false"}, {"win", true, "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.end) + (c.before ? " from true" : " from false"));
    // Set before the level starts, so the level finds the flag as an earlier one would have left
    // it.
    LiveOps().TrackerProgressCollection.SetItem(LevelWinTracker::kClassName, c.before);
    PlayMain(0);
    const std::string end = c.end;
    if (end == "win") {
      Level().WinLevel();
      Settle();
    } else if (end == "lose") {
      DeclineRevive();
    } else {
      ExitByButton();
    }
    // Read before leaving for the empty scene, while the flag is still as this way out left it.
    EXPECT_EQ(Flag(), c.after);
    LeaveToEmptyScene();
  }
}

TEST_F(ProgressTest, EachCoreGameSceneKeepsOneTrackerWithOneSubscriptionOnItsOwnLevel) {
  Activate<TrackA>("A", true, LevelWinTracker::kClassName);
  PlayMain(0);
  // Kept as a pointer to compare after the second level: the tracker is reused between scenes, not
  // made anew, so it has to move its subscription along.
  live_ops::ITracker* first = LiveOps().EventProgressManager->GetTracker(LevelWinTracker::kClassName);
  ASSERT_NE(first, nullptr);
  LeaveToEmptyScene();
  PlayMain(0);
  EXPECT_EQ(LiveOps().EventProgressManager->GetTracker(LevelWinTracker::kClassName), first);
  // The same tracker object on a new level must be subscribed once; a second subscription would
  // show as 2.
  EXPECT_EQ(Level().OnLevelWin.ListenerCount(), 1);
  EXPECT_EQ(Level().OnLevelLose.ListenerCount(), 2) << "the tracker's and the return handler's";

  // The next level's scene is made before this one goes, as the level's own next-level button does it.
  engine::Spawn(
      MainContainer::LoadingManager()->LoadSceneAsync(foundation::SceneType::CoreGame, false, 0, 0));
  // Both scenes overlap during this time. If the old scene's end took away the tracker's
  // subscription on the new level, the count below would be 0 and the win would not be recorded.
  h.RunFor(2.0);
  EXPECT_EQ(Level().OnLevelWin.ListenerCount(), 1) << "the old scene's end left the new level's tracker";
  Level().WinLevel();
  Settle();
  EXPECT_EQ(Flag(), "true");

  LeaveToEmptyScene();
  // The flag is already up, so this shows only that leaving the scene and a late win do not lower
  // it.
  Level().OnLevelWin.Invoke();
  EXPECT_EQ(Flag(), "true");
  // Lowered first, because a listener that raises the flag can be noticed only from "false".
  LiveOps().TrackerProgressCollection.SetItem(LevelWinTracker::kClassName, false);
  Level().OnLevelWin.Invoke();
  EXPECT_EQ(Flag(), "false") << "no core-game scene: the tracker no longer listens";
}

}  // namespace
