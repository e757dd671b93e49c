/*
 * Pins the date and duration arithmetic that works on ticks of 100 nanoseconds, from building
 * calendar dates to day codes, day and week boundaries and the texts of time spans. Nearly all
 * cases pass in a fixed moment, so their results don't depend on when the tests run. The wrappers
 * at the end hold separate parts and turn them into a date or a span on request.
 */
#include "foundation/utils/time_utils.h"

#include <gtest/gtest.h>

#include "foundation/utils/date_time_wrapper.h"
#include "foundation/utils/time_span_wrapper.h"

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::TimeSpan;
using foundation::TimeUtils;

namespace {

// The parts are summed without range checks, so a negative or oversized part is valid and carries
// into the others.
TimeSpan Span(int days, int hours, int minutes, int seconds) {
  return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
         TimeSpan::FromSeconds(seconds);
}

TEST(DateTime, CalendarArithmetic) {
  EXPECT_EQ(DateTime::FromParts(1, 1, 1).Ticks(), 0);
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).DayOfWeek(), foundation::DayOfWeek::Thursday);
  // MaxTicks is the last tick of year 9999, and its last whole second begins 9,999,999 ticks
  // earlier.
  EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59).Ticks(), DateTime::MaxTicks - 9'999'999);
  DateTime leap = DateTime::FromParts(2024, 2, 29, 13, 45, 7);
  EXPECT_EQ(leap.Year() * 10000 + leap.Month() * 100 + leap.Day(), 20240229);
  EXPECT_EQ(leap.Hour() * 10000 + leap.Minute() * 100 + leap.Second(), 134507);
  EXPECT_EQ((leap + TimeSpan::FromDays(1)).Month(), 3);
  // Each entry breaks one rule: 29 February in a common year, month 13, 31 April, hour 24 and year
  // 0.
  for (auto bad : {std::array{2023, 2, 29, 0}, std::array{2024, 13, 1, 0}, std::array{2024, 4, 31, 0},
                   std::array{2024, 1, 1, 24}, std::array{0, 1, 1, 0}})
    EXPECT_THROW(DateTime::FromParts(bad[0], bad[1], bad[2], bad[3]), std::out_of_range);
  EXPECT_THROW(TimeUtils::LongToDateTime(-1), std::out_of_range);
}

TEST(TimeUtils, PersianNameTimeSpanToString) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  // The largest unit decides the form. From a week up it is weeks and days, so 17 days is 2 × 7 +
  // 3 and the 5 hours are lost. From a day up it is days alone, with a trailing space. Below that
  // the parts are joined by colons without padding.
  for (Case c :
       {Case{Span(17, 5, 0, 0), "2 هفته و 3 روز"}, Case{Span(7, 0, 0, 0), "1 هفته و 0 روز"},
        Case{Span(6, 23, 0, 0), "6 روز "}, Case{Span(1, 0, 0, 0), "1 روز "}, Case{Span(0, 1, 0, 0), "1:0:0"},
        Case{Span(0, 1, 5, 9), "1:5:9"}, Case{Span(0, 0, 5, 9), "5:9"}, Case{Span(0, 0, 0, 59), "59"},
        Case{Span(0, 0, 0, 0), "0"}, Case{Span(0, 0, 0, -5), "-5"}})
    EXPECT_EQ(TimeUtils::PersianNameTimeSpanToString(c.span), c.text) << c.span.ticks;
}

TEST(TimeUtils, DigitTimeSpanToString) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  // Here days are folded into hours, 24 + 2 = 26, and every part after the first is padded to two
  // digits.
  for (Case c : {Case{Span(0, 1, 5, 9), "1:05:09"}, Case{Span(1, 2, 0, 0), "26:00:00"},
                 Case{Span(0, 0, 5, 9), "5:09"}, Case{Span(0, 0, 0, 9), "9"}})
    EXPECT_EQ(TimeUtils::DigitTimeSpanToString(c.span), c.text) << c.span.ticks;
}

TEST(TimeUtils, DayCodesAndDayBoundaries) {
  int64_t lastSecond = DateTime::FromParts(2023, 12, 31, 23, 59, 59).Ticks();
  EXPECT_EQ(TimeUtils::GenerateTicksUniqueCode(lastSecond), 20231231);
  EXPECT_EQ(TimeUtils::GenerateTicksUniqueCode(lastSecond + TimeSpan::TicksPerSecond), 20240101);
  EXPECT_EQ(TimeUtils::GenerateDateTimeUniqueCode(DateTime::FromParts(2024, 2, 29)), 20240229);

  int64_t midnight = DateTime::FromParts(2024, 1, 1).Ticks();
  // The end of a day is its 23:59:59, not the next midnight: 86,399 seconds × 10,000,000 ticks.
  EXPECT_EQ(TimeUtils::GetTicksUntilEndOfDay(midnight), 863'990'000'000);
  // Half a second past 23:59:59 is still the same day, so the remainder is negative.
  EXPECT_EQ(TimeUtils::GetTicksUntilEndOfDay(lastSecond + TimeSpan::TicksPerSecond / 2), -5'000'000);
  EXPECT_EQ(TimeUtils::GetStartOfDayEpoch(lastSecond), DateTime::FromParts(2023, 12, 31).Ticks());
  EXPECT_EQ(TimeUtils::GetStartOfDayEpoch(midnight), midnight);
  EXPECT_EQ(TimeUtils::GetStartOfDayWhichPassedByEpoch(midnight + 5, 2),
            DateTime::FromParts(2023, 12, 30).Ticks());

  DateTime now = DateTime::FromParts(2024, 1, 1, 10, 0, 0);
  // Only the target's date counts. Its 08:00 is ignored and the span runs from 10:00 on the 1st to
  // 23:59:59 on the 2nd.
  EXPECT_EQ(TimeUtils::GetTRemainingTimeUntilEndOfTheTargetDay(now, DateTime::FromParts(2024, 1, 2, 8, 0, 0)),
            Span(1, 13, 59, 59));
  EXPECT_TRUE(TimeUtils::AreSameDay(now, DateTime::FromParts(2024, 1, 1, 23, 0, 0, DateTimeKind::Utc)));
  // The fifth argument is milliseconds: 5 × 10,000 = 50,000 ticks.
  EXPECT_EQ(TimeUtils::TicksWaitTimeConverter(1, 2, 3, 4, 5), (Span(1, 2, 3, 4) + TimeSpan{50'000}).ticks);
}

TEST(TimeUtils, WeekStartsOnSaturday) {
  // 2024-01-06 is a Saturday; the next Saturday is k whole days after today's midnight.
  struct Case {
    int day;  // January 2024
    int daysToNextSaturday;
    int daysSincePassedSaturday;
  };
  // On Saturday itself the next one is 7 days away, never 0, so the two day counts add up to 7 in
  // each case.
  for (Case c : {Case{6, 7, 0}, Case{7, 6, 1}, Case{8, 5, 2}, Case{9, 4, 3}, Case{10, 3, 4}, Case{11, 2, 5},
                 Case{12, 1, 6}}) {
    DateTime midnight = DateTime::FromParts(2024, 1, c.day, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(TimeUtils::GetTimeUntilNextSaturday(midnight), TimeSpan::FromDays(c.daysToNextSaturday))
        << c.day;
    EXPECT_EQ(TimeUtils::GetPassedSaturday(midnight + TimeSpan::FromHours(15)),
              DateTime::FromParts(2024, 1, 6, 0, 0, 0, DateTimeKind::Local))
        << c.day;
    EXPECT_EQ(TimeUtils::GetTimeSinceSaturday(midnight), TimeSpan::FromDays(c.daysSincePassedSaturday))
        << c.day;
  }
  DateTime fridayEvening = DateTime::FromParts(2024, 1, 12, 18, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(TimeUtils::GetTimeUntilNextSaturday(fridayEvening), TimeSpan::FromHours(6));
  // Without an argument the result depends on the current moment, so only its bounds can be
  // checked.
  EXPECT_GT(TimeUtils::GetTimeUntilNextSaturday(), TimeSpan{});
  EXPECT_LE(TimeUtils::GetTimeUntilNextSaturday(), TimeSpan::FromDays(7));
}

TEST(TimeWrappers, ValuesAndTexts) {
  foundation::TimeSpanWrapper dayAndAHalf(0, 36, 0, 0);
  EXPECT_EQ(dayAndAHalf.GetTimeSpan(), Span(1, 12, 0, 0));
  EXPECT_EQ(dayAndAHalf.ToString(), "1.12:00:00");
  EXPECT_EQ(foundation::TimeSpanWrapper(0, 0, 5, 0).ToString(), "00:05:00");
  EXPECT_EQ(foundation::TimeSpanWrapper(1, 2, 3, 4).ToString(), "1.02:03:04");
  EXPECT_EQ(foundation::TimeSpanWrapper(0, 0, 0, -90).ToString(), "-00:01:30");

  foundation::DateTimeWrapper instant(2024, 3, 20, 9, 5, 0);
  EXPECT_EQ(instant.ToString(), "2024-03-20 09:05:00");
  EXPECT_EQ(instant.GetDateTime().Kind(), DateTimeKind::Unspecified);
  // The setter accepts 31 April, and the error appears only when the date is built from the parts.
  instant.SetDateTime(2024, 4, 31, 0, 0, 0);
  EXPECT_THROW(instant.GetDateTime(), std::out_of_range);

  auto read = foundation::JsonSerializationUtility::Deserialize<foundation::TimeSpanWrapper>(
      R"({"days":2,"seconds":3})");
  ASSERT_TRUE(read);
  // Hours and minutes are absent from the JSON and count as zero.
  EXPECT_EQ(read->GetTimeSpan(), Span(2, 0, 0, 3));
}

}  // namespace
