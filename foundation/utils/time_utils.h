#pragma once
#include <cstdint>
#include <string>

#include "foundation/utils/date_time.h"

namespace foundation {

// Days are UTC dates of tick values; a day code is year × 10000 + month × 100 + day. Only the weekly
// boundary (the week starts on Saturday) uses the device's local wall clock.
class TimeUtils {
 public:
  static int64_t DateTimeToLong(const DateTime& dateTime) { return dateTime.Ticks(); }
  static DateTime LongToDateTime(int64_t ticks) { return DateTime(ticks, DateTimeKind::Utc); }
  static TimeSpan LongToTimeSpan(int64_t ticks) { return TimeSpan{ticks}; }
  static int64_t TimeSpanToLong(TimeSpan span) { return span.ticks; }

  // Weeks and days in Persian words, or h:m:s without leading zeros; digits stay ASCII, so callers
  // pass the result through LocalizationUtils::ToPersianNumbers.
  static std::string PersianNameTimeSpanToString(TimeSpan span);
  static std::string DigitTimeSpanToString(TimeSpan span);

  static int GenerateTicksUniqueCode(int64_t ticks);
  static int GenerateDateTimeUniqueCode(const DateTime& dateTime);
  static bool AreSameDay(const DateTime& a, const DateTime& b);

  static int64_t GetStartOfDayEpoch(int64_t ticks);
  static int64_t GetStartOfDayDateTime(const DateTime& dateTime);
  static int64_t GetStartOfDayWhichPassedByEpoch(int64_t ticks, int days);
  // The day ends at 23:59:59, so this is negative during a day's last second.
  static int64_t GetTicksUntilEndOfDay(int64_t ticks);
  static TimeSpan GetTRemainingTimeUntilEndOfTheTargetDay(const DateTime& current, const DateTime& target);
  static int64_t TicksWaitTimeConverter(int days, int hours, int minutes, int seconds, int milliseconds);

  // From the local wall clock; the overloads taking `localNow` are what they compute.
  static TimeSpan GetTimeUntilNextSaturday() { return GetTimeUntilNextSaturday(DateTime::Now()); }
  static TimeSpan GetTimeUntilNextSaturday(const DateTime& localNow);
  static TimeSpan GetTimeSinceSaturday() { return GetTimeSinceSaturday(DateTime::Now()); }
  static TimeSpan GetTimeSinceSaturday(const DateTime& localNow);
  static DateTime GetPassedSaturday() { return GetPassedSaturday(DateTime::Now()); }
  static DateTime GetPassedSaturday(const DateTime& localNow);
};

}  // namespace foundation
