/*
 * Follows the events' popups through the moments of a level: its start, win, loss and exit, and
 * the event's own start. Tests configure events, activate them, then spawn the player's check for
 * one moment, whose callbacks add to a shared outcome. The counts run on over several checks
 * within a test, so expected values are totals. Closing the active popup is what lets a waiting
 * sequence move on to the next event or to the callback.
 */
#include <gtest/gtest.h>

#include "core_game/popups/level_exit_popup.h"
#include "live_ops_fixture.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/button.h"

using namespace live_ops_test;

namespace {

// What a level's flow was told to do next.
struct Outcome {
  // Calls of the continue callback from the win, lose and exit checks together.
  int completed = 0;
  // Calls of the lose check's second callback, the way back out of the sequence.
  int returned = 0;
};

class EventPopupsTest : public LiveOpsFixture {
 protected:
  // The events become active through their (empty, holding) conditions at the first check.
  void Activate(const std::vector<std::string>& ids) {
    Register(ids);
    Check();
  }
  live_ops::EventPopupPlayer& Popups() { return *LiveOps().EventPopupPlayer; }
  void Win() {
    // The few frames after the spawn give a popup time to appear; with nothing to show, the
    // callback counts at once.
    engine::Spawn(Popups().CheckForWinBlock([this] { ++outcome.completed; }));
    h.Frames(3);
  }
  void Lose() {
    engine::Spawn(
        Popups().CheckForLoseBlock([this] { ++outcome.completed; }, [this] { ++outcome.returned; }));
    h.Frames(3);
  }
  void Exit() {
    engine::Spawn(Popups().CheckBlockerOfLevelExit([this] { ++outcome.completed; }, nullptr));
    h.Frames(3);
  }
  template <class T>
  T* Shown() {
    // Null means either that no popup is active or that the active one lacks the component, so
    // callers assert before using it.
    engine::GameObject* popup = ActivePopup();
    return popup ? popup->GetComponent<T>() : nullptr;
  }
  // An exit warning for the event, shown while `inside` is stored.
  void WarnOnExit(live_ops::BaseLiveOpsEventConfig& config, const std::string& inside) {
    config.hasReturnMainMenuBlockPopup = true;
    config.returnMainMenuBlockPopupKey = "Fixture-Exit";
    // The inner start token is the key whose stored flag marks the player as inside a run; without
    // it the warning is skipped.
    config.innerStartToken = inside;
    config.levelExitMessage = "از رویداد بیرون می‌روی؟";
  }
  void Confirm() {
    auto* warning = Shown<core_game::LevelExitPopup>();
    ASSERT_NE(warning, nullptr);
    warning->levelExitButton->onClick.Invoke();
    // The leave step follows the level-clear sound.
    h.RunFor(4.0);
  }

  Outcome outcome;
};

TEST_F(EventPopupsTest, EventsWithoutBlockingPopupsLetEveryMomentGoStraightOn) {
  Event<EventA>("A");
  Activate({"A"});
  Win();
  Lose();
  Exit();
  EXPECT_EQ(outcome.completed, 3);
  EXPECT_EQ(ActivePopup(), nullptr);
}

TEST_F(EventPopupsTest, WinBlocksComeOneAfterTheOtherAndTheWinPopupFollowsTheLast) {
  auto a = Event<EventA>("A");
  a->hasWinBlockPopup = true;
  a->winBlockPopupKey = "Fixture-WinBlock";
  auto b = Event<EventB>("B");
  b->hasWinBlockPopup = true;
  b->winBlockPopupKey = "Fixture-WinBlock2";
  Activate({"A", "B"});
  Win();
  EXPECT_EQ(ActivePopupName(), "Fixture-WinBlock");
  EXPECT_EQ(Alive("Fixture-WinBlock2"), 0) << "queued before the first closed";
  CloseActive();
  EXPECT_EQ(ActivePopupName(), "Fixture-WinBlock2");
  EXPECT_EQ(outcome.completed, 0);
  CloseActive();
  EXPECT_EQ(outcome.completed, 1);
}

TEST_F(EventPopupsTest, ABlockPopupThatCannotBeShownIsLoggedAndTheLevelGoesOn) {
  for (const char* key : {"Fixture-NoSuchPopup", ""}) {
    SCOPED_TRACE(key);
    // Each round starts from a new launch and a zeroed outcome, so events, popups and counts of
    // the previous key do not leak into the totals.
    Relaunch(deviceNow);
    outcome = {};
    auto a = Event<EventA>("A");
    a->hasWinBlockPopup = a->hasLoseBlockPopup = a->hasStartBlockPopup = true;
    a->winBlockPopupKey = a->loseBlockPopupKey = a->startBlockPopupKey = key;
    WarnOnExit(*a, "A_Inside");
    a->returnMainMenuBlockPopupKey = key;
    PrefManager::SaveBool("A_Inside", true);
    auto b = Event<EventB>("B");
    b->hasWinBlockPopup = b->hasStartBlockPopup = true;
    b->winBlockPopupKey = "Fixture-WinBlock";
    b->startBlockPopupKey = "Fixture-StartBlock";
    Activate({"A", "B"});

    engine::LogCapture log;
    engine::Spawn(Popups().CheckForStartBlock());
    h.Frames(3);
    EXPECT_EQ(ActivePopupName(), "Fixture-StartBlock");
    // Only A's popup fails, so the start check logs one error and still reaches B. The win, lose
    // and exit checks below add one error each, which makes four.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    CloseActive();
    // The win popup after the event that can show its popup; the lose popup and the exit confirmation
    // because no event popup was shown.
    Win();
    CloseActive();
    Lose();
    Exit();
    EXPECT_EQ(outcome.completed, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
  }
}

TEST_F(EventPopupsTest, AShownLoseBlockLeadsOnByItselfUnlessItSendsThePlayerBack) {
  auto a = Event<EventA>("A");
  a->hasLoseBlockPopup = true;
  a->loseBlockPopupKey = "Fixture-LoseBlock";
  Activate({"A"});
  Lose();
  ASSERT_NE(Shown<live_ops::BaseLoseBlockPopup>(), nullptr);
  CloseActive();
  // Closing the block without continuing calls neither callback: once shown, the block itself
  // decides what comes next.
  EXPECT_EQ(outcome.completed, 0);
  EXPECT_EQ(outcome.returned, 0);

  Lose();
  auto* block = Shown<live_ops::BaseLoseBlockPopup>();
  ASSERT_NE(block, nullptr);
  // The event is fired twice on purpose; the sequence must close the popup and send the player
  // back just once.
  block->OnContinue.Invoke();
  block->OnContinue.Invoke();
  h.RunFor(1.0);
  EXPECT_EQ(ActivePopup(), nullptr) << "closed by the sequence";
  EXPECT_EQ(outcome.returned, 1);
  EXPECT_EQ(outcome.completed, 0);
}

TEST_F(EventPopupsTest, AnExitWarningShowsOnlyInsideARunAndAConfirmationEndsTheSequence) {
  auto a = Event<EventA>("A");
  WarnOnExit(*a, "A_Inside");
  auto b = Event<EventB>("B");
  WarnOnExit(*b, "B_Inside");
  Activate({"A", "B"});

  Exit();
  EXPECT_EQ(outcome.completed, 1) << "outside every run: the ordinary exit at once";
  EXPECT_EQ(ActivePopup(), nullptr);

  PrefManager::SaveBool("A_Inside", true);
  PrefManager::SaveBool("B_Inside", true);
  Exit();
  ASSERT_NE(Shown<core_game::LevelExitPopup>(), nullptr);
  // Closing one warning keeps the player in the level, and the next event warns in turn.
  CloseActive();
  ASSERT_NE(Shown<core_game::LevelExitPopup>(), nullptr);
  CloseActive();
  // The one completion is still that of the first exit. Dismissing both warnings adds none, since
  // the player chose to stay.
  EXPECT_EQ(outcome.completed, 1);

  // Confirming the first warning leads into the ordinary exit once: the second never comes.
  Exit();
  Confirm();
  EXPECT_EQ(outcome.completed, 2);
  EXPECT_EQ(ActivePopup(), nullptr);
  EXPECT_EQ(Alive("Fixture-Exit"), 0);
}

TEST_F(EventPopupsTest, StartBlocksAreQueuedTogetherWithoutWaiting) {
  auto a = Event<EventA>("A");
  a->hasStartBlockPopup = true;
  a->startBlockPopupKey = "Fixture-StartBlock";
  auto b = Event<EventB>("B");
  b->hasStartBlockPopup = true;
  b->startBlockPopupKey = "Fixture-Popup";
  Activate({"A", "B"});
  engine::Spawn(Popups().CheckForStartBlock());
  // No frame runs between the spawn and this line, so both popups must exist before either could
  // be closed. Win blocks differ: there the second is made only after the first closes.
  EXPECT_EQ(Alive("Fixture-StartBlock") + Alive("Fixture-Popup"), 2);
}

TEST_F(EventPopupsTest, TheStartPopupNeedsAnAutoStartAndComesOncePerDay) {
  struct Case {
    bool autoStart;
    int shown;
  } cases[] = {{false, 0}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoStart);
    // Stored data is wiped before the relaunch, so the second case does not start with tokens left
    // by the first.
    PrefManager::DeleteAllData();
    Relaunch(deviceNow);
    auto a = Event<EventA>("A", 3600);
    a->hasStartPopup = true;
    a->hasAutoStart = c.autoStart;
    a->mainPopupKey = "Fixture-Popup";
    Register({"A"});
    Check();
    Activator().StartEvent(a, Now());
    h.RunFor(0.5);
    EXPECT_EQ(Alive("Fixture-Popup"), c.shown);
  }
  // Seen and closed: a second start on the same day shows none, the next day's start shows it again.
  CloseActive();
  // The model left by the loop's last case, the one with an automatic start, is still active, so
  // its configuration is reused for the later starts.
  auto a = std::static_pointer_cast<EventA>(Model<EventA>()->config);
  Activator().EndEvent(*a);
  // A minute on is taken as the same day, so the popup stays away. The 24 hours added later always
  // reach the next date, whatever the hour.
  Advance(60);
  Activator().StartEvent(a, Now());
  h.RunFor(0.5);
  EXPECT_EQ(Alive("Fixture-Popup"), 0);
  Activator().EndEvent(*a);
  Advance(24 * 3600);
  Activator().StartEvent(a, Now());
  h.RunFor(0.5);
  EXPECT_EQ(Alive("Fixture-Popup"), 1);
}

TEST_F(EventPopupsTest, ADoubleTapOnTheTestEventsWinBlockLeadsToTheWinPopupOnce) {
  auto a = Event<EventA>("A");
  a->hasWinBlockPopup = true;
  a->winBlockPopupKey = "TestLiveopsWinBlockPopup";
  Activate({"A"});
  Win();
  h.RunFor(1.0);
  engine::GameObject* popup = ActivePopup();
  ASSERT_NE(popup, nullptr);
  auto* go = popup->transform().Find("Panel/ContinueButton");
  ASSERT_NE(go, nullptr);
  // Both taps go to the same button, so the second arrives when the first has already asked to
  // continue. One completion shows that it is ignored.
  engine::testkit::Tap(h, go->gameObject());
  engine::testkit::Tap(h, go->gameObject());
  h.RunFor(1.0);
  EXPECT_EQ(outcome.completed, 1);
  EXPECT_EQ(ActivePopup(), nullptr);
}

}  // namespace
