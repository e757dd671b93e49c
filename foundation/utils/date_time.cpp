/*
 * Converts between tick counts and calendar fields. DaysFromCivil and CivilDate are inverses, both
 * counting in 400-year eras of years that start in March, which puts the leap day last. Results
 * are built through the checking constructor, so _ticks stays within 0..MaxTicks.
 */
#include "foundation/utils/date_time.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

namespace foundation {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February belong to the previous March-based year.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Day of the March-based year: 1 May gives (153 * 2 + 2) / 5 + 0 = 61, the days of March and
  // April.
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr int64_t kDaysFromYearOneToUnix = 719162;

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
  if (ticks < 0 || ticks > MaxTicks)
    throw std::out_of_range("ticks out of the calendar's range: " + std::to_string(ticks));
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
  // The month is checked before DaysInMonth, which indexes its table with month - 1.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw std::out_of_range(
        "Year, Month, Day, Hour, Minute and Second parameters describe an unrepresentable DateTime.");
  int64_t days = DaysFromCivil(year, month, day) + kDaysFromYearOneToUnix;
  return DateTime(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                      minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond,
                  kind);
}

DateTime DateTime::UtcNow() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return DateTime(UnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  return LocalOf(UtcNow().Ticks());
}

DateTime DateTime::LocalOf(int64_t utcTicks) {
  std::time_t seconds = static_cast<std::time_t>((utcTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The offset, in seconds east of UTC, is added to the full tick count, which keeps the
  // sub-second part. UTC+3:30 adds 12,600 seconds.
  return DateTime(utcTicks + static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond,
                  DateTimeKind::Local);
}

DateTime::Civil DateTime::CivilDate() const {
  int64_t z = _ticks / TimeSpan::TicksPerDay - kDaysFromYearOneToUnix + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // The corrections take out leap days: day 1460, the end of a four-year cycle, gives 1459 / 365 =
  // 3, not 4.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Month index 0 is March; index 10 becomes January, and the next line moves it into the
  // following year.
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

int DateTime::Year() const {
  return CivilDate().year;
}
int DateTime::Month() const {
  return CivilDate().month;
}
int DateTime::Day() const {
  return CivilDate().day;
}

// Adding 1 makes day 0 Monday, as Sunday is 0.
foundation::DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<foundation::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
  return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind);
}

}  // namespace foundation
