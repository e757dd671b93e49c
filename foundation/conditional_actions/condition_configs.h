/*
 * Defines the data half of each condition: what a designer can set, without the logic that judges
 * it. Each record derives from ConditionConfigBase, which uses the record's two class names and
 * its JSON functions to implement IConditionConfig. The converter writes kClassName as the "type",
 * and the manager uses kCheckerClassName to find the checker that evaluates the record. Default
 * field values matter, because they decide what a record means before any data is read into it.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/conditional_actions/i_condition_config.h"
#include "foundation/utils/date_time.h"
#include "foundation/utils/date_time_wrapper.h"
#include "foundation/utils/json_serialization_utility.h"

// The condition records designers write. Their full names (and their checkers') are what the JSON form
// and the configuration assets carry, so they must not change.
#define KASHI_CONDITION_RECORD_NAMES(Record, Checker)                     \
  static constexpr const char* kClassName =                               \
      "Features.ConditionalAction.Script.Model.ConditionConfig." #Record; \
  static constexpr const char* kCheckerClassName =                        \
      "Features.ConditionalAction.Script.Logic.Checker." #Checker;

namespace foundation {

// A fixed switch that depends on neither player nor clock; it stays off unless the data turns it
// on.
struct BoolConditionConfig : ConditionConfigBase<BoolConditionConfig> {
  KASHI_CONDITION_RECORD_NAMES(BoolConditionConfig, BoolConditionChecker)
  bool isActive = false;
};
KASHI_JSON_RECORD(BoolConditionConfig, isActive)

// Holds until anything is stored under the key: a one-time switch.
struct BoolPrefConditionConfig : ConditionConfigBase<BoolPrefConditionConfig> {
  KASHI_CONDITION_RECORD_NAMES(BoolPrefConditionConfig, BoolPrefConditionChecker)
  std::string prefKey;
};
KASHI_JSON_RECORD(BoolPrefConditionConfig, prefKey)

struct BoolPrefValueConditionConfig : ConditionConfigBase<BoolPrefValueConditionConfig> {
  // Follows the stored flag, and also holds while nothing is stored under the key.
  KASHI_CONDITION_RECORD_NAMES(BoolPrefValueConditionConfig, BoolPrefValueConditionChecker)
  std::string prefKey;
};
KASHI_JSON_RECORD(BoolPrefValueConditionConfig, prefKey)

struct DailyEndPrefConditionConfig : ConditionConfigBase<DailyEndPrefConditionConfig> {
  // Holds until the end token made from prefKey stores the start of the current UTC day, then
  // holds again once the next day begins.
  KASHI_CONDITION_RECORD_NAMES(DailyEndPrefConditionConfig, DailyEndPrefConditionChecker)
  std::string prefKey;
};
KASHI_JSON_RECORD(DailyEndPrefConditionConfig, prefKey)

struct DailyEndPrefPassConditionConfig : ConditionConfigBase<DailyEndPrefPassConditionConfig> {
  // The same token as DailyEndPrefConditionConfig, but holding only on the day it records.
  KASHI_CONDITION_RECORD_NAMES(DailyEndPrefPassConditionConfig, DailyEndPrefPassConditionChecker)
  std::string prefKey;
};
KASHI_JSON_RECORD(DailyEndPrefPassConditionConfig, prefKey)

// Whole UTC dates, both ends included.
struct DateConditionConfig : ConditionConfigBase<DateConditionConfig> {
  KASHI_CONDITION_RECORD_NAMES(DateConditionConfig, DateConditionChecker)
  DateTimeWrapper StartDate;
  DateTimeWrapper EndDate;
};
KASHI_JSON_RECORD(DateConditionConfig, StartDate, EndDate)

struct DaysOfWeekCondition : ConditionConfigBase<DaysOfWeekCondition> {
  // An empty list matches no day, so the condition never holds. Days are judged in UTC.
  KASHI_CONDITION_RECORD_NAMES(DaysOfWeekCondition, DaysOfWeekConditionChecker)
  std::vector<DayOfWeek> DaysOfWeek;
};
KASHI_JSON_RECORD(DaysOfWeekCondition, DaysOfWeek)

struct EndPrefConditionConfig : ConditionConfigBase<EndPrefConditionConfig> {
  // Checks the end token generated from prefKey, not prefKey itself, and holds while nothing is
  // stored there. The stored value does not matter.
  KASHI_CONDITION_RECORD_NAMES(EndPrefConditionConfig, EndPrefConditonChacker)
  std::string prefKey;
};
KASHI_JSON_RECORD(EndPrefConditionConfig, prefKey)

struct EndPrefPassedConditionConfig : ConditionConfigBase<EndPrefPassedConditionConfig> {
  // The reverse of EndPrefConditionConfig: holds once anything is stored under the same end token.
  KASHI_CONDITION_RECORD_NAMES(EndPrefPassedConditionConfig, EndPrefPassedConditionChecker)
  std::string prefKey;
};
KASHI_JSON_RECORD(EndPrefPassedConditionConfig, prefKey)

// Against the one-based number of the level being played.
struct LevelConditionConfig : ConditionConfigBase<LevelConditionConfig> {
  // There is no upper bound: beginLevel 5 holds from 4 completed levels onwards. The default of 0
  // holds for any player with a non-negative score.
  KASHI_CONDITION_RECORD_NAMES(LevelConditionConfig, LevelConditionChecker)
  int32_t beginLevel = 0;
};
KASHI_JSON_RECORD(LevelConditionConfig, beginLevel)

// Against the count of completed levels, not the level being played.
struct MaxLevelCapCondition : ConditionConfigBase<MaxLevelCapCondition> {
  KASHI_CONDITION_RECORD_NAMES(MaxLevelCapCondition, MaxLevelCapConditionChecker)
  int32_t beginLevel = 0;
};
KASHI_JSON_RECORD(MaxLevelCapCondition, beginLevel)

struct PeriodicLevelConditionConfig : ConditionConfigBase<PeriodicLevelConditionConfig> {
  KASHI_CONDITION_RECORD_NAMES(PeriodicLevelConditionConfig, PeriodicLevelConditionChecker)
  int32_t StartLevel = 0;
  // At 0 the condition holds on StartLevel alone.
  int32_t PeriodLevel = 0;
};
KASHI_JSON_RECORD(PeriodicLevelConditionConfig, StartLevel, PeriodLevel)

// Only the time of day of PostActiveTime counts: it is the grace span after EndActiveTime.
struct PostActiveConditionConfig : ConditionConfigBase<PostActiveConditionConfig> {
  KASHI_CONDITION_RECORD_NAMES(PostActiveConditionConfig, PostActiveConditionChecker)
  int64_t EndActiveTime = 0;  // Unix seconds
  DateTimeWrapper PostActiveTime;
};
KASHI_JSON_RECORD(PostActiveConditionConfig, EndActiveTime, PostActiveTime)

struct TimeConditionConfig : ConditionConfigBase<TimeConditionConfig> {
  // A full moment, time of day included, from which the condition holds with no end.
  KASHI_CONDITION_RECORD_NAMES(TimeConditionConfig, TimeConditionChecker)
  DateTimeWrapper beginTime;
};
KASHI_JSON_RECORD(TimeConditionConfig, beginTime)

struct WaitForDaysFromConditionConfig : ConditionConfigBase<WaitForDaysFromConditionConfig> {
  KASHI_CONDITION_RECORD_NAMES(WaitForDaysFromConditionConfig, WaitForDaysFromStartConditionChecker)
  std::string prefKey;
  // Whole days that must be exceeded, not just reached, since the start stored under prefKey's
  // start token.
  int32_t daysToWaitFor = 0;
};
KASHI_JSON_RECORD(WaitForDaysFromConditionConfig, prefKey, daysToWaitFor)

}  // namespace foundation

#undef KASHI_CONDITION_RECORD_NAMES
