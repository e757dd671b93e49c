/*
 * Checks when an event becomes active, starts, resumes and ends, using stored keys, a settable
 * clock and relaunches of the game. A test registers its events and runs a check, which resumes a
 * stored start, starts the event automatically or merely activates it. Stored keys outlast a
 * relaunch while timers do not, so the check after a launch must also settle runs that ended in
 * the meantime. Active and started are separate states: an active event without a start has no end
 * timer.
 */
#include <gtest/gtest.h>

#include "foundation/conditional_actions/condition_configs.h"
#include "foundation/conditional_actions/conditional_action_manager.h"
#include "live_ops_fixture.h"

using namespace live_ops_test;

namespace {

// Holds(false) keeps a check from activating the event by itself, so only an explicit StartEvent
// brings it up.
std::shared_ptr<foundation::IConditionConfig> Holds(bool holds) {
  auto condition = std::make_shared<foundation::BoolConditionConfig>();
  condition->isActive = holds;
  return condition;
}

// Ties the event to its own end record: once the end is stored under this id, the condition no
// longer holds.
std::shared_ptr<foundation::IConditionConfig> NotEnded(const std::string& id) {
  auto condition = std::make_shared<foundation::EndPrefConditionConfig>();
  condition->prefKey = id;
  return condition;
}

class EventActivationTest : public LiveOpsFixture {};

// The event's length here is the fixture's default of 3600 s. An age of exactly that length still
// counts as the stored run, which ends on the spot and leaves the event inactive. One tick more,
// and the run is closed as over, after which the event may activate afresh without a start.
TEST_F(EventActivationTest, AStoredStartResumesUntilItsDurationHasRunAndOnlyThen) {
  struct Case {
    const char* what;
    int64_t storedAge;  // now − stored start; negative: no key
    bool active, started;
    const char* endRecord;
  } cases[] = {
      // The end falls on the check's own tick: resumed, then ended at once.
      {"started a full duration ago", 3600 * kSecond, false, false, "1"},
      {"started half a duration ago", 1800 * kSecond, true, true, ""},
      // One tick too old for a resume: the conditions decide, and they hold.
      {"started one tick earlier", 3600 * kSecond + 1, true, false, "1"},
      {"no start key", -1, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Keys of the previous case would decide this one, so the store is emptied before the new
    // launch.
    PrefManager::DeleteAllData();
    Relaunch(deviceNow);
    auto a = Event<EventA>("A");
    a->hasToRecordEnd = true;
    Register({"A"});
    if (c.storedAge >= 0)
      PrefManager::SaveLong(TokenGeneration::GenerateStartToken("A"), Now() - c.storedAge);
    Check();
    auto model = Model<EventA>();
    EXPECT_EQ(model != nullptr, c.active);
    if (model) {
      EXPECT_TRUE(model->hasActivated);
      EXPECT_EQ(model->hasStarted, c.started);
      // The end timer exists exactly when the event has started.
      EXPECT_EQ(Timers().HasTimer("A"), c.started);
    }
    EXPECT_EQ(EndRecord("A"), c.endRecord);
  }
}

TEST_F(EventActivationTest, AnAutoStartWithoutWaitStartsAtTheStartOfTheDayWithItsEndTimerAndOneStartPopup) {
  deviceNow = kMidnight + 15 * kHour;
  Relaunch(deviceNow);
  // It is 15:00 and the start counts from midnight, so 20 hours leave the event running until
  // 20:00. Anything up to 15 hours would already be over.
  auto a = Event<EventA>("A", 20 * 3600);
  a->hasAutoStart = a->hasStartPopup = true;
  a->mainPopupKey = "Fixture-Popup";
  Register({"A"});
  Check();
  auto model = Model<EventA>();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->hasStarted);
  EXPECT_EQ(model->StartTime, kMidnight);
  EXPECT_EQ(StoredStart("A"), kMidnight);
  EXPECT_EQ(Timers().GetTimerFinishTime("A"), kMidnight + 20 * kHour);
  h.RunFor(0.5);
  EXPECT_EQ(ActivePopupName(), "Fixture-Popup");

  // A second check while it runs resumes it: no second end timer, no second start popup.
  Check();
  h.RunFor(0.5);
  EXPECT_EQ(Timers().GetTimerFinishTime("A"), kMidnight + 20 * kHour);
  EXPECT_EQ(Alive("Fixture-Popup"), 1);
}

TEST_F(EventActivationTest, AnAutoStartWhoseDurationHasPassedAtItsStartEndsAtOnceAndShowsNoPopup) {
  deviceNow = kMidnight + 15 * kHour;
  Relaunch(deviceNow);
  // One hour from midnight ended at 01:00, long before the 15:00 of this launch, so start and end
  // fall into the same check.
  auto a = Event<EventA>("A", 3600);
  a->hasAutoStart = a->hasStartPopup = a->hasToRecordEnd = a->hasToRecordEndPerDay = true;
  a->mainPopupKey = "Fixture-Popup";
  Register({"A"});
  Check();
  h.RunFor(0.5);
  EXPECT_EQ(Model<EventA>(), nullptr);
  // The per-day record holds the midnight of the day on which the event ended.
  EXPECT_EQ(EndRecord("A"), std::to_string(kMidnight));
  EXPECT_EQ(Alive("Fixture-Popup"), 0);
}

TEST_F(EventActivationTest, AnAutoStartLaterInTheDayArmsOneTimerAndStartsWhenItFires) {
  deviceNow = kMidnight + 10 * kHour;
  Relaunch(deviceNow);
  auto a = Event<EventA>("A", 3 * 3600);
  a->hasAutoStart = a->hasStartPopup = true;
  // The wait counts from midnight, not from the check: 20 hours mean 20:00, ten hours after this
  // launch.
  a->autoStartWaitDuration = foundation::TimeSpanWrapper(0, 20, 0, 0);
  a->mainPopupKey = "Fixture-Popup";
  Register({"A"});
  Check();
  // A second check at 11:00 must leave the waiting timer at 20:00 and not push it back.
  Advance(3600);
  Check();
  auto model = Model<EventA>();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->hasActivated);
  EXPECT_FALSE(model->hasStarted);
  ASSERT_TRUE(Timers().HasTimer("AAuto_Start"));
  EXPECT_EQ(Timers().GetTimerFinishTime("AAuto_Start"), kMidnight + 20 * kHour);
  EXPECT_FALSE(HasStartKey("A"));
  EXPECT_EQ(Alive("Fixture-Popup"), 0);

  // 11:00 plus 9 hours is exactly the timer's moment, and the stored start is that time.
  Advance(9 * 3600);
  h.RunFor(0.5);
  EXPECT_TRUE(Model<EventA>()->hasStarted);
  EXPECT_EQ(Model<EventA>()->StartTime, kMidnight + 20 * kHour);
  EXPECT_EQ(StoredStart("A"), kMidnight + 20 * kHour);
  EXPECT_FALSE(Timers().HasTimer("AAuto_Start"));
  EXPECT_EQ(ActivePopupName(), "Fixture-Popup");
}

TEST_F(EventActivationTest, TheEndRecordIsTheFlagOrTheDayOfTheEnd) {
  struct Case {
    bool record, perDay;
    std::string expected;
  } cases[] = {
      {false, false, ""},
      {true, false, "1"},
      {true, true, std::to_string(kMidnight)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    PrefManager::DeleteAllData();
    Relaunch(deviceNow);
    auto a = Event<EventA>("A");
    a->hasToRecordEnd = c.record;
    a->hasToRecordEndPerDay = c.perDay;
    Register({"A"});
    Check();
    Activator().StartEvent(a, Now());
    // Ending also deletes the start key. If it stayed, the next check would take the run up again.
    Activator().EndEvent(*a);
    EXPECT_EQ(EndRecord("A"), c.expected);
    EXPECT_FALSE(HasStartKey("A"));
    EXPECT_EQ(Model<EventA>(), nullptr);
  }
}

// With t as the first start, its end would be t + 2 h. The event is ended at t + 1 h and started
// again, now to end at t + 3 h. The check at t + 2 h 1 min finds it still active, and the one at t
// + 3 h 1 min finds it over.
TEST_F(EventActivationTest, AnEndRemovesTheEventsTimersSoAnOldTimerNeverEndsALaterStart) {
  auto a = Event<EventA>("A", 2 * 3600);
  a->hasToRecordEnd = a->hasToRecordEndPerDay = true;
  a->Conditions = {Holds(false)};
  Register({"A"});
  Check();
  const int64_t first = Now();
  Activator().StartEvent(a, first);
  Advance(3600);
  // The event's own code ends it (a win), and a later start runs its full duration.
  Activator().EndEvent(*a);
  EXPECT_FALSE(Timers().HasTimer("A"));
  const int64_t second = Now();
  Activator().StartEvent(a, second);
  EXPECT_EQ(Timers().GetTimerFinishTime("A"), second + 2 * kHour);
  Advance(3600 + 60);
  EXPECT_NE(Model<EventA>(), nullptr) << "ended by the first start's timer";
  Advance(3600);
  EXPECT_EQ(Model<EventA>(), nullptr);
}

TEST_F(EventActivationTest, AnAutoStartTimerDiesWithTheEnd) {
  auto a = Event<EventA>("A");
  a->hasAutoStart = true;
  a->autoStartWaitDuration = foundation::TimeSpanWrapper(0, 20, 0, 0);
  Register({"A"});
  Check();
  ASSERT_TRUE(Timers().HasTimer("AAuto_Start"));
  // The event never started, yet its end must take the waiting timer along, or the timer would
  // later start an event that has ended.
  Activator().EndEvent(*a);
  EXPECT_FALSE(Timers().HasTimer("AAuto_Start"));
}

TEST_F(EventActivationTest, AnUnfinishedUserRunIsReportedOnceEvenWhenItRanOutWhileTheGameWasClosed) {
  auto a = Event<EventA>("A");
  a->hasToRecordEnd = true;
  a->Conditions = {Holds(false)};
  Register({"A"});
  Check();
  Activator().StartEvent(a, Now());
  // Marks the run as begun by the player. The unfinished report depends on this key and removes
  // it, so it is sent once.
  PrefManager::SaveBool(TokenGeneration::GenerateUserStartEventToken("A"), true);

  // Closed before the end timer fired; back two hours later, and once more after that.
  Relaunch(deviceNow + 2 * kHour);
  Check();
  EXPECT_EQ(gameAnalytics->Count("EVE_A_Unfinished"), 1);
  EXPECT_EQ(firebase->Count("EVE_A_Unfinished"), 1);
  EXPECT_FALSE(PrefManager::HasData(TokenGeneration::GenerateUserStartEventToken("A")));
  EXPECT_EQ(EndRecord("A"), "1");
  EXPECT_FALSE(HasStartKey("A"));
  Relaunch(deviceNow + 3 * kHour);
  Check();
  // The counters begin at zero with each launch, so zero here means that this launch reported
  // nothing.
  EXPECT_EQ(gameAnalytics->Count("EVE_A_Unfinished") + firebase->Count("EVE_A_Unfinished"), 0);
}

TEST_F(EventActivationTest, TheUnfinishedReportGoesToBothServicesAtTheFirstCheckAfterTheRun) {
  auto a = Event<EventA>("A");
  a->Conditions = {Holds(false)};
  Register({"A"});
  // The key is set with no run behind it: the first check finds the event not running and reports,
  // and the second finds no key.
  PrefManager::SaveBool(TokenGeneration::GenerateUserStartEventToken("A"), true);
  Check();
  Check();
  EXPECT_EQ(gameAnalytics->Count("EVE_A_Unfinished"), 1);
  EXPECT_EQ(firebase->Count("EVE_A_Unfinished"), 1);
}

TEST_F(EventActivationTest, AOnceOnlyEventThatRanOutWhileTheGameWasClosedNeverComesBack) {
  auto a = Event<EventA>("A", 12 * 3600);
  a->hasAutoStart = a->hasToRecordEnd = true;
  // Automatic start would begin the event anew each day. Only the end record, written by the first
  // check after the return, makes this condition fail and keeps it away.
  a->Conditions = {NotEnded("A")};
  Register({"A"});
  Check();
  ASSERT_NE(Model<EventA>(), nullptr);
  ASSERT_TRUE(Model<EventA>()->hasStarted);

  for (int64_t later : {1 * kDay, 2 * kDay}) {
    Relaunch(deviceNow + later);
    Check();
    EXPECT_EQ(Model<EventA>(), nullptr) << later / kDay;
    EXPECT_EQ(EndRecord("A"), "1");
    EXPECT_FALSE(HasStartKey("A"));
  }
}

TEST_F(EventActivationTest, APerDayEndWrittenAfterTheGameWasClosedNamesTheDayTheEndFell) {
  // Ran out late on the first day; the game comes back the next afternoon.
  deviceNow = kMidnight + 20 * kHour;
  Relaunch(deviceNow);
  auto a = Event<EventA>("A", 3 * 3600);
  a->hasToRecordEnd = a->hasToRecordEndPerDay = true;
  a->Conditions = {Holds(false)};
  Register({"A"});
  Check();
  Activator().StartEvent(a, Now());
  // The run began at 20:00 and ended at 23:00, but is settled at 15:00 the next day. The record
  // must name the day of the end and not the day of the check, or a daily event would lose a day.
  Relaunch(kMidnight + kDay + 15 * kHour);
  Check();
  EXPECT_EQ(EndRecord("A"), std::to_string(kMidnight)) << "the end fell at 23:00 of the first day";
}

}  // namespace
