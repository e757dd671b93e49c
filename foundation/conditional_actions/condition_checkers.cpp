/*
 * Decides whether each kind of condition record holds at this moment. A checker first casts the
 * record to its own kind, so a record of another kind yields false, and then compares its fields
 * with the local game clock, the stored preferences or the player's progress. The helpers below
 * ask FoundationServices again on each call, so no checker keeps an answer or a manager between
 * calls. Authored dates and stored tick values are read inside Guarded, where a failed read
 * becomes false instead of reaching the caller.
 */
#include "foundation/conditional_actions/condition_checkers.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/clock/time_manager.h"
#include "foundation/conditional_actions/condition_configs.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/format_error.h"
#include "foundation/utils/time_utils.h"
#include "foundation/utils/token_generation.h"

namespace foundation {

namespace {

int64_t NowTicks() {
  return FoundationServices::TimeManager()->GetEpochTime();
}
int64_t StartOfToday() {
  return TimeUtils::GetStartOfDayEpoch(NowTicks());
}
int CompletedLevels() {
  return FoundationServices::DataManager()->PlayerScore();
}
// One-based: with 4 levels completed, the player is on level 5. LevelConditionChecker and
// PeriodicLevelConditionChecker use this number, while MaxLevelCapConditionChecker uses the
// completed count.
int CurrentLevel() {
  return CompletedLevels() + 1;
}

// A stored value that is not a number, or an authored date that is no date (month 13, all zeros, past
// year 9999), must not open anything: the condition simply does not hold.
template <class Body>
bool Guarded(Body body) {
  // Only the two exception types caught here mean "does not hold"; anything else still passes to
  // the caller.
  try {
    return body();
  } catch (const FormatError&) {
    return false;
  } catch (const std::out_of_range&) {
    return false;
  }
}

// The record as its own kind; null for a record of another kind.
template <class Record>
const Record* As(const IConditionConfig& condition) {
  return dynamic_cast<const Record*>(&condition);
}

}  // namespace

bool BoolConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<BoolConditionConfig>(condition);
  return c && c->isActive;
}

bool BoolPrefConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<BoolPrefConditionConfig>(condition);
  return c && !PrefManager::HasData(c->prefKey);
}

bool BoolPrefValueConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<BoolPrefValueConditionConfig>(condition);
  // The fallback is true, so a key with nothing stored counts as switched on.
  return c && PrefManager::LoadBool(c->prefKey, true);
}

bool DailyEndPrefConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<DailyEndPrefConditionConfig>(condition);
  return c && Guarded([&] {
           // A key with nothing stored reads as 0, which is no present-day midnight, so the
           // condition holds. A stored value that cannot be read gives false both here and in
           // DailyEndPrefPassConditionChecker, so the two are not exact opposites.
           return PrefManager::LoadLong(TokenGeneration::GenerateEndToken(c->prefKey), 0) != StartOfToday();
         });
}

bool DailyEndPrefPassConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<DailyEndPrefPassConditionConfig>(condition);
  return c && Guarded([&] {
           return PrefManager::LoadLong(TokenGeneration::GenerateEndToken(c->prefKey), 0) == StartOfToday();
         });
}

bool DateConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<DateConditionConfig>(condition);
  return c && Guarded([&] {
           const int64_t today = StartOfToday();
           // Date() drops the time of day on both bounds. An EndDate of 10 June, 15:00 therefore
           // still covers all of 10 June, because today is compared as a midnight too.
           return c->StartDate.GetDateTime().Date().Ticks() <= today &&
                  today <= c->EndDate.GetDateTime().Date().Ticks();
         });
}

bool DaysOfWeekConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<DaysOfWeekCondition>(condition);
  if (!c) return false;
  const DayOfWeek today = DateTime(NowTicks(), DateTimeKind::Utc).DayOfWeek();
  return std::find(c->DaysOfWeek.begin(), c->DaysOfWeek.end(), today) != c->DaysOfWeek.end();
}

bool EndPrefConditonChacker::Check(const IConditionConfig& condition) {
  auto* c = As<EndPrefConditionConfig>(condition);
  return c && !PrefManager::HasData(TokenGeneration::GenerateEndToken(c->prefKey));
}

bool EndPrefPassedConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<EndPrefPassedConditionConfig>(condition);
  return c && PrefManager::HasData(TokenGeneration::GenerateEndToken(c->prefKey));
}

bool LevelConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<LevelConditionConfig>(condition);
  return c && CurrentLevel() >= c->beginLevel;
}

bool MaxLevelCapConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<MaxLevelCapCondition>(condition);
  // The cap itself is included: with beginLevel 10 this holds at 10 completed levels, while level
  // 11 is being played, and stops holding at 11 completed.
  return c && c->beginLevel >= CompletedLevels();
}

bool PeriodicLevelConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<PeriodicLevelConditionConfig>(condition);
  if (!c) return false;
  // Multiples are counted from zero, not from the start level. With StartLevel 5 and PeriodLevel 3
  // this holds on levels 5, 6, 9 and 12, not on 8 or 11.
  const int level = CurrentLevel();
  if (level == c->StartLevel) return true;
  // A period of 0 has no multiples to offer beyond the start level itself.
  return level > c->StartLevel && c->PeriodLevel != 0 && level % c->PeriodLevel == 0;
}

bool PostActiveConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<PostActiveConditionConfig>(condition);
  if (!c) return false;
  // These limits are the Unix seconds DateTime can represent. They are checked before the
  // multiplication below, which could otherwise overflow int64_t for a huge EndActiveTime.
  constexpr int64_t kMaxUnixSeconds =
      (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
  constexpr int64_t kMinUnixSeconds = -DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
  if (c->EndActiveTime > kMaxUnixSeconds || c->EndActiveTime < kMinUnixSeconds) return false;
  return Guarded([&] {
    // Only hour, minute and second are read, so the date part of PostActiveTime plays no role.
    const TimeSpan grace = TimeSpan::FromHours(c->PostActiveTime.hour) +
                           TimeSpan::FromMinutes(c->PostActiveTime.minute) +
                           TimeSpan::FromSeconds(c->PostActiveTime.second);
    const DateTime end =
        DateTime(DateTime::UnixEpochTicks + c->EndActiveTime * TimeSpan::TicksPerSecond, DateTimeKind::Utc) +
        grace;
    // The last instant is included. With EndActiveTime 1000 and a grace of 01:30:00, the condition
    // holds through Unix second 1000 + 5400 = 6400.
    return NowTicks() <= end.Ticks();
  });
}

bool TimeConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<TimeConditionConfig>(condition);
  return c && Guarded([&] { return NowTicks() >= c->beginTime.GetDateTime().Ticks(); });
}

bool WaitForDaysFromStartConditionChecker::Check(const IConditionConfig& condition) {
  auto* c = As<WaitForDaysFromConditionConfig>(condition);
  return c && Guarded([&] {
           const int64_t start = PrefManager::LoadLong(TokenGeneration::GenerateStartToken(c->prefKey), 0);
           // The comparison is strict: with a start stored at Monday's midnight and daysToWaitFor
           // 2, Wednesday gives 2 and fails, and Thursday gives 3 and holds. With no start stored,
           // the count runs from tick 0 and comes to hundreds of thousands of days, so any
           // ordinary wait is already over.
           return TimeSpan{StartOfToday() - start}.TotalDays() > c->daysToWaitFor;
         });
}

}  // namespace foundation
