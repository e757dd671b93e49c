/*
 * Formats durations for display and does calendar arithmetic on tick counts. The day functions
 * round ticks down to midnight and build on that, with the end of a day taken as its last whole
 * second. The week functions count whole days from the weekday number to the nearest Saturday
 * midnight, behind or ahead. Everything is computed from the arguments, so results depend on no
 * stored state.
 */
#include "foundation/utils/time_utils.h"

#include <cmath>
#include <cstdio>

namespace foundation {
namespace {
constexpr int64_t kEndOfDayOffset =
    23 * TimeSpan::TicksPerHour + 59 * TimeSpan::TicksPerMinute + 59 * TimeSpan::TicksPerSecond;

int DayCode(const DateTime& d) {
  // Two digits each for month and day keep the codes in calendar order: 5 March 2000 gives
  // 20000305.
  return d.Year() * 10000 + d.Month() * 100 + d.Day();
}
}  // namespace

std::string TimeUtils::PersianNameTimeSpanToString(TimeSpan span) {
  // The largest unit that is above zero picks the format, and smaller units may be dropped: 10
  // days give 1 week and 3 days, while 3 days and 5 hours give only the days. A negative span
  // fails each test and ends at the seconds.
  auto weeks = static_cast<int64_t>(std::trunc(span.TotalDays() / 7));
  if (weeks > 0) return std::to_string(weeks) + " هفته و " + std::to_string(span.Days() % 7) + " روز";
  if (span.Days() > 0) return std::to_string(span.Days()) + " روز ";
  if (span.Hours() > 0)
    return std::to_string(span.Hours()) + ":" + std::to_string(span.Minutes()) + ":" +
           std::to_string(span.Seconds());
  if (span.Minutes() > 0) return std::to_string(span.Minutes()) + ":" + std::to_string(span.Seconds());
  return std::to_string(span.Seconds());
}

std::string TimeUtils::DigitTimeSpanToString(TimeSpan span) {
  // Total hours are used so that days are not lost: one day and two hours print as 26:00:00.
  auto hours = static_cast<int64_t>(span.TotalHours());
  char buffer[64];
  if (hours > 0) {
    std::snprintf(buffer, sizeof buffer, "%lld:%02d:%02d", static_cast<long long>(hours), span.Minutes(),
                  span.Seconds());
  } else if (span.Minutes() > 0) {
    std::snprintf(buffer, sizeof buffer, "%d:%02d", span.Minutes(), span.Seconds());
  } else {
    std::snprintf(buffer, sizeof buffer, "%d", span.Seconds());
  }
  return buffer;
}

int TimeUtils::GenerateTicksUniqueCode(int64_t ticks) {
  return DayCode(LongToDateTime(ticks));
}
int TimeUtils::GenerateDateTimeUniqueCode(const DateTime& dateTime) {
  return DayCode(dateTime);
}

bool TimeUtils::AreSameDay(const DateTime& a, const DateTime& b) {
  return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

int64_t TimeUtils::GetStartOfDayEpoch(int64_t ticks) {
  int64_t rest = ticks % TimeSpan::TicksPerDay;
  // The remainder takes the sign of ticks, so negative values need this shift to round down: for
  // -1 the rest becomes a day less one tick, and the result is minus one whole day.
  if (rest < 0) rest += TimeSpan::TicksPerDay;
  return ticks - rest;
}

int64_t TimeUtils::GetStartOfDayDateTime(const DateTime& dateTime) {
  return dateTime.Date().Ticks();
}

int64_t TimeUtils::GetStartOfDayWhichPassedByEpoch(int64_t ticks, int days) {
  return GetStartOfDayEpoch(ticks - days * TimeSpan::TicksPerDay);
}

int64_t TimeUtils::GetTicksUntilEndOfDay(int64_t ticks) {
  return GetStartOfDayEpoch(ticks) + kEndOfDayOffset - ticks;
}

TimeSpan TimeUtils::GetTRemainingTimeUntilEndOfTheTargetDay(const DateTime& current, const DateTime& target) {
  return TimeSpan{target.Date().Ticks() + kEndOfDayOffset - current.Ticks()};
}

int64_t TimeUtils::TicksWaitTimeConverter(int days, int hours, int minutes, int seconds, int milliseconds) {
  return days * TimeSpan::TicksPerDay + hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute +
         seconds * TimeSpan::TicksPerSecond + milliseconds * TimeSpan::TicksPerMillisecond;
}

TimeSpan TimeUtils::GetTimeUntilNextSaturday(const DateTime& localNow) {
  int d = static_cast<int>(localNow.DayOfWeek());
  // Saturday is day 6 here: Friday (5) gives 8 % 7 = 1 and Sunday (0) gives 6. Saturday itself
  // gives 0, which becomes 7 so that the wait leads to the next week's boundary.
  int k = (13 - d) % 7;
  if (k == 0) k = 7;
  return (localNow.Date() + TimeSpan::FromDays(k)) - localNow;
}

TimeSpan TimeUtils::GetTimeSinceSaturday(const DateTime& localNow) {
  return localNow - GetPassedSaturday(localNow);
}

DateTime TimeUtils::GetPassedSaturday(const DateTime& localNow) {
  int d = static_cast<int>(localNow.DayOfWeek());
  // Saturday gives 0 days back, Sunday 1 and Friday 6, so on a Saturday the result is that day's
  // own midnight.
  return localNow.Date() - TimeSpan::FromDays((d + 1) % 7);
}

}  // namespace foundation
