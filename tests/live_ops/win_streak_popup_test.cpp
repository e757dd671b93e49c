// The win streak's button and popup on the headless harness, with the shipped templates.
#include "live_ops/win_streak/win_streak_popup.h"

#include <gtest/gtest.h>

#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "foundation/utils/localization_utils.h"
#include "live_ops/win_streak/win_streak_event_config.h"
#include "live_ops/win_streak/win_streak_hud_button.h"
#include "live_ops/win_streak/win_streak_main_logic.h"
#include "live_ops/win_streak/win_streak_run.h"
#include "live_ops/win_streak/win_streak_token_generator.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/render/offscreen_renderer.h"
#include "tests/live_ops/live_ops_fixture.h"

namespace live_ops_test {
namespace {

using live_ops::WinStreakEventConfig;
using live_ops::WinStreakMainLogic;
using live_ops::WinStreakPopup;
using live_ops::WinStreakRun;
using Tokens = live_ops::WinStreakTokenGenerator;

// Drives the win streak's button and popup through whole visits to the main menu. SetUp puts an
// adjusted copy of the shipped settings in the event table and lets Check build the button, which
// creates the main logic. A test then finishes levels with Finish, calls Check to return to the
// menu, lets time run for the animations, and finds the popup on screen with Popup. The logic's
// update flag links these steps: a finished level raises it, and while it is raised the rebuilt
// button opens the popup by itself.
class WinStreakPopupTest : public LiveOpsFixture {
 protected:
  void SetUp() override {
    LiveOpsFixture::SetUp();
    config = h.world().assets().Load<WinStreakEventConfig>("WinStreakEventConfig");
    // The shipped event, under conditions that hold at once.
    config->Conditions.clear();
    // Makes step 2 the last one, so that two finished levels reach an outcome.
    config->maxSteps = 2;
    // The table holds the same object as `config`, so a later change through the member, such as
    // the matchmaking test's botCount, reaches the event too.
    TableLoader::Table()["WinStreak"] = config;
    Register({"WinStreak"});
    // The bars have to exist before Check, which puts the event's button on them. Without that
    // button there would be no main logic to count finished levels.
    bars = MakeBars();
    Check();
    ASSERT_TRUE(Model<WinStreakEventConfig>());
    ASSERT_TRUE(MainContainer::WinStreakMainLogic()) << "the button makes the logic";
  }
  void Finish(bool won) {
    auto& notifier = *MainContainer::EndGameNotifier();
    if (won)
      notifier.NotifyWin<core_game::WinStreakObserver>();
    else
      notifier.NotifyLose<core_game::WinStreakObserver>();
  }
  // Looks the button up on each call, because Check rebuilds the buttons and a kept pointer could
  // be stale. Null when the event has no active button.
  engine::Button* HudButton() {
    engine::GameObject* button =
        LiveOps().EventButtonActivator->GetActiveButton(typeid(WinStreakEventConfig));
    return button ? button->GetComponent<engine::Button>() : nullptr;
  }
  // The win-streak popup on screen (a forced one shows over the queue's), or null.
  WinStreakPopup* Popup() {
    WinStreakPopup* found = nullptr;
    std::function<void(engine::RectTransform&)> walk = [&](engine::RectTransform& t) {
      // A popup that is closing is passed over although it may still be in the scene, so Popup()
      // can be null while Alive still counts one.
      if (auto* popup = t.gameObject().GetComponent<WinStreakPopup>();
          popup && t.gameObject().activeInHierarchy() && !popup->IsClosing())
        found = popup;
      for (int i = 0; !found && i < t.childCount(); ++i) walk(*t.GetChild(i));
    };
    for (engine::Scene* scene : h.world().scenes().LoadedScenes())
      for (const auto& root : scene->rootObjects()) walk(root->transform());
    // Popups can live in the persistent scene, which is walked separately from the loaded ones.
    for (const auto& root : h.world().scenes().PersistentScene().rootObjects()) walk(root->transform());
    return found;
  }
  static bool Shown(engine::Component* section) { return section && section->gameObject().activeSelf(); }
  // Needs an open popup, so tests assert Popup() first.
  engine::Vec2 PlayerAt() { return Popup()->MainSection()->playerProfile->transform().localPosition(); }
  // Gives the point where a step begins or, with `next`, where it ends, without the depth. The
  // step has to be in the configuration, as the lookup's result is not checked here.
  engine::Vec2 StepPoint(int step, bool next) {
    live_ops::WinStreakStepData data;
    config->TryToGetWinStreakData(step, data);
    const engine::Vec3 p = next ? data.NextPosition : data.CurrentPosition;
    return {p.x, p.y};
  }
  void StartRunToday() { WinStreakRun::SaveInnerStart(); }
  // With KASHI_SHOT_DIR set, the screen as the player sees it, for looking at by eye.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KASHI_SHOT_DIR");
    if (!dir) return;
    platform::OffscreenRenderer renderer(540, 960);
    renderer.Render(h.world());
    renderer.WritePng(std::string(dir) + "/" + name + ".png");
  }

  std::shared_ptr<WinStreakEventConfig> config;
  // Not owned here; MakeBars supplies it.
  live_ops::EventButtonActivationView* bars = nullptr;
};

TEST_F(WinStreakPopupTest, AfterAWonLevelThePopupOpensOnceOverTheQueueAndThePopupsQueuedBeforeFollow) {
  StartRunToday();
  MainContainer::PopupManager()->ShowPopup("Fixture-Popup");  // a reward another feature queued
  h.Frames(2);
  ASSERT_EQ(ActivePopupName(), "Fixture-Popup");
  Finish(true);
  // The level result alone opens nothing; the popup comes with this return to the menu, in front
  // of the one already showing.
  Check();  // back in the main menu: the buttons are rebuilt
  ASSERT_TRUE(Popup()) << ActivePopupName();
  EXPECT_TRUE(Shown(Popup()->MainSection()));
  EXPECT_FALSE(Popup()->MainSection()->closeButton->interactable) << "locked while the racers jump";
  h.RunFor(6);
  // The shipped rates are a range, so only the fact that somebody dropped out can be expected, not
  // a number.
  EXPECT_LT(WinStreakRun::RemainingUsers(), 100);
  EXPECT_TRUE(Popup()->MainSection()->closeButton->interactable) << "a failed figure has landed";
  Shot("win_streak_main");
  const engine::Vec2 delta = StepPoint(1, true) - StepPoint(1, false);
  const engine::Vec2 p = PlayerAt();
  // The racer starts from the end of step 0, shifted by 20 and -10, and moves by the length of
  // step 1. The tap test expects the end of step 1 plus the same shift, so both agree only while
  // step 1 begins where step 0 ends.
  EXPECT_NEAR(p.x, StepPoint(0, true).x + 20 + delta.x, 0.5f);
  EXPECT_NEAR(p.y, StepPoint(0, true).y - 10 + delta.y, 0.5f);
  // Once per finished level: another check opens no second popup.
  Check();
  EXPECT_EQ(Alive("WinStreakPopup"), 1);
  Popup()->MainSection()->closeButton->onClick.Invoke();
  h.Frames(30);
  EXPECT_EQ(Alive("WinStreakPopup"), 0);
  EXPECT_EQ(ActivePopupName(), "Fixture-Popup") << "the queued popup is still shown afterwards";
  CloseActive();
  EXPECT_EQ(ActivePopupName(), "");
}

TEST_F(WinStreakPopupTest, ATapDuringARunShowsTheRacersAtTheStepsEndWithoutAJump) {
  StartRunToday();
  Finish(true);
  // Marks the step as already shown, as if the popup had played its jump. The tap below then has
  // nothing left to animate or to drop.
  MainContainer::WinStreakMainLogic()->SetShouldUpdateState(false);
  const int remaining = WinStreakRun::RemainingUsers();
  HudButton()->onClick.Invoke();
  HudButton()->onClick.Invoke();  // a double tap opens one popup
  h.Frames(3);
  ASSERT_TRUE(Popup());
  EXPECT_EQ(Alive("WinStreakPopup"), 1);
  EXPECT_TRUE(Shown(Popup()->MainSection()));
  const engine::Vec2 p = PlayerAt();
  EXPECT_NEAR(p.x, StepPoint(1, true).x + 20, 0.5f);
  EXPECT_NEAR(p.y, StepPoint(1, true).y - 10, 0.5f);
  EXPECT_TRUE(Popup()->MainSection()->closeButton->interactable);
  // Time for a late jump or drop to show itself before the count is compared.
  h.RunFor(3);
  EXPECT_EQ(WinStreakRun::RemainingUsers(), remaining) << "no churn";
  EXPECT_EQ(gameAnalytics->Count("EVE_WinStreak_Button_Tap"), 1);
}

TEST_F(WinStreakPopupTest, AFinishedLevelWithoutARunOfTodayOpensTheStartSectionAndMatchmakingRunsTo100) {
  // The counter still has to reach 100/100 below, so its total does not come from botCount.
  config->botCount = 7;
  // There is no run today, yet the level is counted and leaves a stored step. Opening the popup on
  // the start section has to remove it, or the new run would begin one step ahead.
  Finish(false);
  Check();
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(Shown(Popup()->winStreakStartPopup.Get()));
  EXPECT_FALSE(PrefManager::HasData(Tokens::SequenceWinCountToken())) << "the stray step is cleared";
  Popup()->winStreakStartPopup->startButton->onClick.Invoke();
  h.Frames(2);
  auto* match = Popup()->matchMakingPopup.Get();
  EXPECT_TRUE(Shown(match));
  // Continue stays hidden until the counter is full, so the player cannot skip the matchmaking.
  EXPECT_FALSE(match->continueButton->gameObject().activeSelf());
  h.RunFor(0.8);
  Shot("win_streak_matchmaking");
  h.RunFor(4);
  using foundation::LocalizationUtils;
  EXPECT_EQ(match->userCounter->text, LocalizationUtils::ToPersianNumbers("100/100"));
  EXPECT_TRUE(match->continueButton->gameObject().activeSelf());
  match->continueButton->onClick.Invoke();
  h.Frames(2);
  EXPECT_TRUE(Shown(Popup()->MainSection()));
  EXPECT_EQ(WinStreakRun::CheckMenuState(), WinStreakRun::MenuState::Continue) << "the run has started";
  EXPECT_EQ(gameAnalytics->Count("EVE_WinStreak_Start"), 1);
  EXPECT_EQ(firebase->Count("EVE_WinStreak_Start"), 1);
}

TEST_F(WinStreakPopupTest, LosingTheLastStepsLevelGivesTheLoseOutcomeOnce) {
  StartRunToday();
  Finish(true);
  MainContainer::WinStreakMainLogic()->SetShouldUpdateState(false);
  // The count reaches maxSteps through a loss. The last level's result decides the outcome, so the
  // win before it does not help.
  Finish(false);  // the level of the last step (2) is lost
  Check();
  ASSERT_TRUE(Popup());
  h.RunFor(8);
  EXPECT_EQ(gameAnalytics->Count("EVE_WinStreak_Lose"), 1);
  EXPECT_EQ(gameAnalytics->Count("EVE_WinStreak_Win"), 0);
  // The run's own key is gone, so the next visit begins at the start section.
  EXPECT_FALSE(PrefManager::HasData(Tokens::InnerStartToken()));
  EXPECT_EQ(Alive("WinStreakPopup"), 0) << "the outcome closed the popup";
  EXPECT_EQ(Alive("WinStreakRewardPopup"), 0);
}

TEST_F(WinStreakPopupTest, WinningTheLastStepsLevelShowsTheSharedReward) {
  StartRunToday();
  Finish(true);
  MainContainer::WinStreakMainLogic()->SetShouldUpdateState(false);
  Finish(true);
  Check();
  h.RunFor(6);
  EXPECT_EQ(gameAnalytics->Count("EVE_WinStreak_Win"), 1);
  EXPECT_EQ(ActivePopupName(), "WinStreakRewardPopup");
  // One won run of the shipped three, so the event itself goes on.
  EXPECT_EQ(WinStreakRun::WonRuns(), 1);
  // The rebuilt button opens nothing by itself: the step was shown.
  EXPECT_EQ(Alive("WinStreakPopup"), 0);
}

TEST_F(WinStreakPopupTest, ClosingTheStartSectionIsCountedAndAPopupOfAnEndedEventClosesItself) {
  HudButton()->onClick.Invoke();
  h.Frames(3);
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(Shown(Popup()->winStreakStartPopup.Get()));
  engine::Button* close = Popup()->winStreakStartPopup->closeButtons[0].Get();
  close->onClick.Invoke();
  // Must not count a second close in the analytics checked below.
  close->onClick.Invoke();  // a second tap while it closes
  h.Frames(30);
  EXPECT_EQ(Alive("WinStreakPopup"), 0);
  EXPECT_EQ(gameAnalytics->Count("EVE_WinStreak_Panel_Close"), 1);
  EXPECT_EQ(firebase->Count("EVE_WinStreak_Panel_Close"), 1);

  MainContainer::PopupManager()->ShowPopup(config->mainPopupKey);
  // Ends the event before the popup has had a frame, so the popup has to notice by itself that its
  // event is gone.
  Activator().EndEvent(*config);
  h.Frames(30);
  EXPECT_EQ(Alive("WinStreakPopup"), 0) << "no longer active: it closed itself";
}

}  // namespace
}  // namespace live_ops_test
