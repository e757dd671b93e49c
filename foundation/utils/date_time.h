#pragma once
#include <compare>
#include <cstdint>

namespace foundation {

// A signed count of 100-ns ticks.
struct TimeSpan {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  int64_t ticks = 0;

  static constexpr TimeSpan FromTicks(int64_t t) { return {t}; }
  static constexpr TimeSpan FromDays(int64_t d) { return {d * TicksPerDay}; }
  static constexpr TimeSpan FromHours(int64_t h) { return {h * TicksPerHour}; }
  static constexpr TimeSpan FromMinutes(int64_t m) { return {m * TicksPerMinute}; }
  static constexpr TimeSpan FromSeconds(int64_t s) { return {s * TicksPerSecond}; }

  // Components keep the sign of the span and truncate toward zero.
  constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
  constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }

  constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  constexpr TimeSpan operator-() const { return {-ticks}; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// An instant on the proleptic Gregorian calendar: ticks since 0001-01-01 00:00:00, with a kind that
// says which clock they were read from. Arithmetic and comparison ignore the kind.
class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  // Throws std::out_of_range outside 0001-01-01 .. 9999-12-31.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throws std::out_of_range for an invalid combination (month 13, 31 April, hour 24, ...).
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime UtcNow();
  // The device's local wall clock.
  static DateTime Now();
  // The device-local wall time of the UTC moment `utcTicks`, in the zone the device has now.
  static DateTime LocalOf(int64_t utcTicks);

  int64_t Ticks() const { return _ticks; }
  DateTimeKind Kind() const { return _kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
  foundation::DayOfWeek DayOfWeek() const;
  // 00:00:00 of the same calendar date, same kind.
  DateTime Date() const;

  DateTime operator+(TimeSpan span) const { return DateTime(_ticks + span.ticks, _kind); }
  DateTime operator-(TimeSpan span) const { return DateTime(_ticks - span.ticks, _kind); }
  TimeSpan operator-(const DateTime& other) const { return {_ticks - other._ticks}; }
  bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
  auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

 private:
  struct Civil {
    int year, month, day;
  };
  Civil CivilDate() const;

  int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace foundation
