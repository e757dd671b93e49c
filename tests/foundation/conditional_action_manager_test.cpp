/*
 * Checks the rules that decide whether a configured action may run, and the JSON form those rules
 * are stored in. A condition record names its checker by class name; the manager makes that
 * checker through the class registry, keeps it, and runs the action only if the whole list holds.
 * The fixture fixes the game clock and empties the stored preferences, so results depend only on
 * what a case writes. A probe record and checker count how often checkers are made and asked,
 * while a large table drives the real ones through their limits.
 */
#include "foundation/conditional_actions/conditional_action_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/clock/time_manager.h"
#include "foundation/conditional_actions/action_condition_config.h"
#include "foundation/conditional_actions/condition_configs.h"
#include "foundation/conditional_actions/i_condition_config_converter.h"
#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/time_utils.h"
#include "platform/engine/class_registry.h"
#include "platform/engine/testing/harness.h"

namespace {

using namespace foundation;

// Sunday 2026-03-01 10:00 UTC on the game clock.
const int64_t kNow = DateTime::FromParts(2026, 3, 1, 10, 0, 0).Ticks();
// Start of the same day in ticks, the form in which the day-based preferences below are stored.
const int64_t kToday = TimeUtils::GetStartOfDayEpoch(kNow);
// The same moment in Unix seconds: the ticks up to 1970 are taken off, then the rest is divided by
// the ticks in a second. The post-active records use this unit, not ticks.
const int64_t kNowUnix = (kNow - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
constexpr int64_t kDay = TimeSpan::TicksPerDay;

// A record and checker of the test's own, to see which checkers are made and asked.
struct ProbeChecker;
// The checker is tied to this record only by the class name string, which SetUp registers; the two
// strings must agree or the condition can never hold.
struct ProbeCondition : ConditionConfigBase<ProbeCondition> {
  static constexpr const char* kClassName = "Tests.ProbeCondition";
  static constexpr const char* kCheckerClassName = "Tests.ProbeChecker";
  bool holds = true;
};
KASHI_JSON_RECORD(ProbeCondition, holds)

struct ProbeChecker : IConditionChecker {
  // Static because the manager makes the checkers itself and the test has no instance to ask. The
  // fixture sets both counters back to zero for every test.
  static inline int made = 0;
  static inline int asked = 0;
  ProbeChecker() { ++made; }
  bool Check(const IConditionConfig& condition) override {
    ++asked;
    // The cast is unchecked and relies on the manager handing a checker only records that name its
    // class.
    return static_cast<const ProbeCondition&>(condition).holds;
  }
};

// Names a checker class nothing registered.
struct OrphanCondition : ConditionConfigBase<OrphanCondition> {
  static constexpr const char* kClassName = "Tests.OrphanCondition";
  static constexpr const char* kCheckerClassName = "Tests.NoSuchChecker";
};
// The record has no fields, so it writes an empty object and reads nothing. Both functions are
// templates so that they serve the plain and the ordered JSON type alike.
template <class J>
void to_json(J& j, const OrphanCondition&) {
  j = J::object();
}
template <class J>
void from_json(const J&, OrphanCondition&) {}

class ConditionalActionTest : public ::testing::Test {
 protected:
  // Preferences are emptied before anything can read them, and the clock and device id are in
  // place before the player data is initialized. The container is rebuilt for each test, so no
  // checker kept by an earlier manager is reused.
  void SetUp() override {
    h.world().prefs().DeleteAll();
    PrefManager::ResetForTests();
    MainContainer::ResetForTests();
    TimeManager::SetDeviceClock([] { return kNow; });
    DeviceIdentifier::SetSource([] { return std::string("device-1"); });
    MainContainer::DataManager()->Initialize();
    engine::ClassRegistry::Register<IConditionChecker, ProbeChecker>(ProbeCondition::kCheckerClassName);
    // Comes last, so a checker made during setup would not be counted.
    ProbeChecker::made = ProbeChecker::asked = 0;
  }
  // The clock and device sources are static and outlive the fixture, so they are cleared for the
  // tests that follow.
  void TearDown() override {
    MainContainer::ResetForTests();
    TimeManager::SetDeviceClock(nullptr);
    DeviceIdentifier::SetSource(nullptr);
    PrefManager::ResetForTests();
  }

  // Builds a record with its default values and lets the caller change some of them; with no fill
  // function the defaults stay, which several cases below rely on.
  template <class T>
  static std::shared_ptr<IConditionConfig> Make(std::function<void(T&)> fill = {}) {
    auto record = std::make_shared<T>();
    if (fill) fill(*record);
    return record;
  }
  static std::shared_ptr<IConditionConfig> Probe(bool holds) {
    return Make<ProbeCondition>([=](ProbeCondition& c) { c.holds = holds; });
  }

  ConditionalActionManager& Manager() { return *MainContainer::ConditionalActionManager(); }

  engine::testkit::Harness h;
};

TEST_F(ConditionalActionTest, RunsTheActionOnlyWhenEveryConditionHolds) {
  int runs = 0;
  ActionConditionConfig config;
  config.ResultAct = [&] { ++runs; };

  Manager().CheckConditions(config);
  Manager().CheckConditions(config);
  EXPECT_EQ(runs, 2) << "an empty list holds every time";

  // Two probes of the same class are asked here, yet only one checker is made for them.
  config.Conditions = {Probe(true), Probe(true)};
  Manager().CheckConditions(config);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(ProbeChecker::made, 1) << "one checker per class, kept between calls";

  // The false one sits in the middle, so neither the first nor the last answer alone can decide
  // the result.
  config.Conditions = {Probe(true), Probe(false), Probe(true)};
  Manager().CheckConditions(config);
  EXPECT_EQ(runs, 3);

  // Its action is an empty function, and calling that would throw. The empty condition list holds,
  // so this passes only if the manager tests the action before calling it.
  ActionConditionConfig noAction;
  Manager().CheckConditions(noAction);
}

TEST_F(ConditionalActionTest, StopsAtTheFirstConditionThatFails) {
  int runs = 0;
  ActionConditionConfig config;
  config.ResultAct = [&] { ++runs; };
  // A bool condition is false unless it is switched on, so the list fails at its first entry and
  // the probe behind it must stay untouched.
  config.Conditions = {Make<BoolConditionConfig>(), Probe(true)};

  Manager().CheckConditions(config);

  EXPECT_EQ(runs, 0);
  EXPECT_EQ(ProbeChecker::made, 0) << "the checker after a failed condition is not even made";
  EXPECT_EQ(ProbeChecker::asked, 0);
}

TEST_F(ConditionalActionTest, ARecordWhoseCheckerCannotBeMadeNeverHolds) {
  int runs = 0;
  ActionConditionConfig config;
  config.ResultAct = [&] { ++runs; };
  config.Conditions = {Make<OrphanCondition>()};
  // Asked twice in a row, so that a failed attempt to make the checker gives the same answer when
  // the manager comes across the class again.
  OrphanCondition orphan;

  EXPECT_FALSE(Manager().CheckCondition(orphan));
  EXPECT_FALSE(Manager().CheckCondition(orphan));
  Manager().CheckConditions(config);
  // A null entry counts as a condition that does not hold, so it blocks the action instead of
  // being skipped or dereferenced.
  config.Conditions = {nullptr};
  Manager().CheckConditions(config);
  EXPECT_EQ(runs, 0);
}

// One row of the table. The store step and the condition are functions so that they run inside the
// loop, after the preferences have been cleared for that row. The level being played is one more
// than the completed levels.
struct CheckerCase {
  const char* name;
  int completedLevels;
  std::function<void()> store;
  std::function<std::shared_ptr<IConditionConfig>()> condition;
  bool holds;
};

TEST_F(ConditionalActionTest, EachCheckerFollowsItsRule) {
  using T = ConditionalActionTest;
  // These helpers return functions that run later, so they capture by value; references to their
  // arguments would dangle by then.
  auto saveLong = [](std::string key, int64_t v) { return [=] { PrefManager::SaveLong(key, v); }; };
  auto level = [](int begin) {
    return [=] { return T::Make<LevelConditionConfig>([=](auto& c) { c.beginLevel = begin; }); };
  };
  auto cap = [](int begin) {
    return [=] { return T::Make<MaxLevelCapCondition>([=](auto& c) { c.beginLevel = begin; }); };
  };
  auto periodic = [](int start, int period) {
    return [=] {
      return T::Make<PeriodicLevelConditionConfig>([=](auto& c) {
        c.StartLevel = start;
        c.PeriodLevel = period;
      });
    };
  };
  auto dates = [](DateTimeWrapper from, DateTimeWrapper to) {
    return [=] {
      return T::Make<DateConditionConfig>([=](auto& c) {
        c.StartDate = from;
        c.EndDate = to;
      });
    };
  };
  auto days = [](std::vector<DayOfWeek> list) {
    return [=] { return T::Make<DaysOfWeekCondition>([=](auto& c) { c.DaysOfWeek = list; }); };
  };
  // The date part, 1999-12-31, has no effect on the result: only the time of day is used, as a
  // length. Two o'clock therefore means a grace of two hours.
  auto postActive = [](int64_t endUnix, int hours, int seconds) {
    return [=] {
      return T::Make<PostActiveConditionConfig>([=](auto& c) {
        c.EndActiveTime = endUnix;
        c.PostActiveTime = DateTimeWrapper(1999, 12, 31, hours, 0, seconds);
      });
    };
  };
  auto beginTime = [](DateTimeWrapper at) {
    return [=] { return T::Make<TimeConditionConfig>([=](auto& c) { c.beginTime = at; }); };
  };
  auto waitDays = [](int n) {
    return [=] {
      return T::Make<WaitForDaysFromConditionConfig>([=](auto& c) {
        c.prefKey = "ev";
        c.daysToWaitFor = n;
      });
    };
  };
  // The argument is used only for its type, which lets one helper build any record that has a
  // preference key.
  auto keyed = [](auto tag) {
    using R = decltype(tag);
    return [] { return T::Make<R>([](R& c) { c.prefKey = "ev"; }); };
  };
  const std::function<void()> none = [] {};

  // Limits worth knowing: periodic 10/5 holds at 10, 15 and 20 but not at 11, since (11 - 10) % 5
  // is 1, nor at 5, which is before the start; period 0 leaves only level 10. A cap of 20 still
  // holds at 21. An end 7200 s ago plus 2 h is exactly now and holds, 7201 s does not. Waiting 3
  // days needs more than 3, so day 4 is the first that holds. A missing preference holds for some
  // records and fails for their "pass" counterparts.
  const CheckerCase cases[] = {
      {"bool true", 0, none, [] { return T::Make<BoolConditionConfig>([](auto& c) { c.isActive = true; }); },
       true},
      {"bool false", 0, none, [] { return T::Make<BoolConditionConfig>(); }, false},
      {"bool pref before any write", 0, none, keyed(BoolPrefConditionConfig{}), true},
      {"bool pref once false is stored", 0, [] { PrefManager::SaveBool("ev", false); },
       keyed(BoolPrefConditionConfig{}), false},
      {"bool pref value missing", 0, none, keyed(BoolPrefValueConditionConfig{}), true},
      {"bool pref value false", 0, [] { PrefManager::SaveBool("ev", false); },
       keyed(BoolPrefValueConditionConfig{}), false},
      {"daily end missing", 0, none, keyed(DailyEndPrefConditionConfig{}), true},
      {"daily end today", 0, saveLong("ev_End", kToday), keyed(DailyEndPrefConditionConfig{}), false},
      {"daily end yesterday", 0, saveLong("ev_End", kToday - kDay), keyed(DailyEndPrefConditionConfig{}),
       true},
      {"daily pass today", 0, saveLong("ev_End", kToday), keyed(DailyEndPrefPassConditionConfig{}), true},
      {"daily pass missing", 0, none, keyed(DailyEndPrefPassConditionConfig{}), false},
      {"daily pass unreadable", 0, [] { PrefManager::SaveString("ev_End", "soon"); },
       keyed(DailyEndPrefPassConditionConfig{}), false},
      {"date: today at both ends, times ignored", 0, none,
       dates({2026, 3, 1, 23, 59, 59}, {2026, 3, 1, 0, 0, 0}), true},
      {"date: starts tomorrow", 0, none, dates({2026, 3, 2, 0, 0, 0}, {2026, 4, 1, 0, 0, 0}), false},
      {"date: ended yesterday", 0, none, dates({2026, 1, 1, 0, 0, 0}, {2026, 2, 28, 23, 59, 59}), false},
      {"date: no dates authored", 0, none, [] { return T::Make<DateConditionConfig>(); }, false},
      {"days: Sunday", 0, none, days({DayOfWeek::Sunday}), true},
      {"days: other days", 0, none, days({DayOfWeek::Monday, DayOfWeek::Saturday}), false},
      {"days: none", 0, none, days({}), false},
      {"end pref missing", 0, none, keyed(EndPrefConditionConfig{}), true},
      {"end pref set", 0, saveLong("ev_End", 1), keyed(EndPrefConditionConfig{}), false},
      {"end passed set", 0, saveLong("ev_End", 1), keyed(EndPrefPassedConditionConfig{}), true},
      {"end passed missing", 0, none, keyed(EndPrefPassedConditionConfig{}), false},
      {"level 7 from 7", 6, none, level(7), true},
      {"level 7 from 8", 6, none, level(8), false},
      {"cap 20 while playing 21", 20, none, cap(20), true},
      {"cap 20 while playing 22", 21, none, cap(20), false},
      {"periodic 10/5 at 10", 9, none, periodic(10, 5), true},
      {"periodic 10/5 at 15", 14, none, periodic(10, 5), true},
      {"periodic 10/5 at 20", 19, none, periodic(10, 5), true},
      {"periodic 10/5 at 5", 4, none, periodic(10, 5), false},
      {"periodic 10/5 at 11", 10, none, periodic(10, 5), false},
      {"periodic 10/0 at 10", 9, none, periodic(10, 0), true},
      {"periodic 10/0 at 20", 19, none, periodic(10, 0), false},
      {"post active: grace ends now", 0, none, postActive(kNowUnix - 7200, 2, 0), true},
      {"post active: grace ended a second ago", 0, none, postActive(kNowUnix - 7201, 2, 0), false},
      {"post active: end past year 9999", 0, none, postActive(INT64_MAX / 2, 0, 0), false},
      {"time: begins now", 0, none, beginTime({2026, 3, 1, 10, 0, 0}), true},
      {"time: begins in a second", 0, none, beginTime({2026, 3, 1, 10, 0, 1}), false},
      {"time: no time authored", 0, none, [] { return T::Make<TimeConditionConfig>(); }, false},
      {"wait 3 days: exactly 3", 0, saveLong("ev_Start_Token", kToday - 3 * kDay), waitDays(3), false},
      {"wait 3 days: 4 days", 0, saveLong("ev_Start_Token", kToday - 4 * kDay), waitDays(3), true},
      {"wait 3 days: started mid-day 3 days ago", 0, saveLong("ev_Start_Token", kToday - 3 * kDay + 1),
       waitDays(3), false},
      {"wait 3 days: never started", 0, none, waitDays(3), true},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing comes first, because the score and the row's own store step write afterwards and
    // must not be wiped. It also removes the "ev" keys left by the row before.
    h.world().prefs().DeleteAll();
    MainContainer::DataManager()->SetPlayerScore(c.completedLevels);
    c.store();
    auto condition = c.condition();
    EXPECT_EQ(Manager().CheckCondition(*condition), c.holds);
  }
}

TEST_F(ConditionalActionTest, TheDayFollowsTheGameClock) {
  auto condition = Make<DailyEndPrefConditionConfig>([](auto& c) { c.prefKey = "ev"; });
  // An end stored for today blocks the condition until the day changes, so its answer shows which
  // day the checker believes it is.
  PrefManager::SaveLong("ev_End", kToday);
  EXPECT_FALSE(Manager().CheckCondition(*condition));

  // The device clock is read once at start; from then on only the game clock's seconds count.
  TimeManager::SetDeviceClock([] { return kNow + 2 * kDay; });
  // The device clock now stands two days ahead; had the checker read it, the condition would
  // already hold.
  EXPECT_FALSE(Manager().CheckCondition(*condition));
  // 14 * 3600 = 50400 one-second ticks take the game clock from 10:00 to exactly 00:00 of the next
  // day, the first moment at which the stored end is no longer today's.
  for (int s = 0; s < 14 * 3600; ++s) MainContainer::TimeManager()->SyncTimePerSecond();
  EXPECT_TRUE(Manager().CheckCondition(*condition)) << "midnight has passed on the game clock";
}

TEST_F(ConditionalActionTest, ReadingSkipsElementsThatNameNoConditionRecord) {
  // Of the four elements only the third survives. The first names an unknown class, the second a
  // checker instead of a record, and the fourth a known record whose data is null.
  const auto json = nlohmann::json::parse(R"([
    {"type": "Features.NoSuch.Condition", "data": {"beginLevel": 3}},
    {"type": "Features.ConditionalAction.Script.Logic.Checker.LevelConditionChecker", "data": {}},
    {"type": "Features.ConditionalAction.Script.Model.ConditionConfig.LevelConditionConfig",
     "data": {"beginLevel": 7}},
    {"type": "Features.ConditionalAction.Script.Model.ConditionConfig.BoolConditionConfig", "data": null}
  ])");

  auto conditions = IConditionConfigConverter::Read(json);

  ASSERT_EQ(conditions.size(), 1u);
  // The dynamic cast shows that the name picked the concrete type, and the 7 that its data was
  // read into it.
  auto* level = dynamic_cast<LevelConditionConfig*>(conditions[0].get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->beginLevel, 7);

  // Skipping applies to single elements only; a value that is not an array at all is refused.
  EXPECT_THROW(IConditionConfigConverter::Read(nlohmann::json::object()), nlohmann::json::type_error);
  EXPECT_THROW(
      IConditionConfigConverter::Read(nlohmann::json::parse(
          R"([{"type": "Features.ConditionalAction.Script.Model.ConditionConfig.LevelConditionConfig",
                        "data": {"beginLevel": "seven"}}])")),
      nlohmann::json::exception)
      << "a known record with data that does not fit is an authoring error, not something to drop";
}

TEST_F(ConditionalActionTest, WritingAndReadingKeepTheListAndItsOrder) {
  ActionConditionConfig config;
  config.Conditions = {
      Make<WaitForDaysFromConditionConfig>([](auto& c) {
        c.prefKey = "referral";
        c.daysToWaitFor = 3;
      }),
      Make<DaysOfWeekCondition>([](auto& c) {
        c.DaysOfWeek = {DayOfWeek::Friday, DayOfWeek::Sunday};
      }),
      Make<PostActiveConditionConfig>([](auto& c) {
        // A plain Unix time in seconds; the field below it is a date and time record, so the two
        // take different paths through the JSON.
        c.EndActiveTime = 1'772'359'200;
        c.PostActiveTime = {2026, 3, 1, 12, 30, 0};
      }),
  };
  // The ordered type keeps fields in the order they were written. The exact text compared below
  // depends on that, as the plain type would sort the keys and put "data" before "type".
  nlohmann::ordered_json written = config;

  EXPECT_EQ(
      written["Conditions"][0].dump(),
      R"({"type":"Features.ConditionalAction.Script.Model.ConditionConfig.WaitForDaysFromConditionConfig",)"
      R"("data":{"prefKey":"referral","daysToWaitFor":3}})");
  // Days are stored as numbers with Sunday as 0, so Friday and Sunday give 5 and 0. They stay in
  // the order given and are not sorted.
  EXPECT_EQ(written["Conditions"][1]["data"].dump(), R"({"DaysOfWeek":[5,0]})");

  ActionConditionConfig read;
  // Starts with a condition that is not in the JSON; if reading appended, the list would hold four
  // entries.
  read.Conditions = {Make<BoolConditionConfig>()};
  written.get_to(read);
  ASSERT_EQ(read.Conditions.size(), 3u) << "reading replaces the list";
  // The conditions are held by pointer, so comparing the lists would compare addresses. Writing
  // the result again compares types, values and order instead.
  nlohmann::ordered_json rewritten = read;
  EXPECT_EQ(rewritten, written);
}

}  // namespace
