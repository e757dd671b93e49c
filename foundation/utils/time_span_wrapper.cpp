/*
 * Holds a duration as four separate components and adds them up into one tick count only when
 * asked. Formatting goes through that sum, so oversized components are carried over: 36 hours
 * print as 1.12:00:00.
 */
#include "foundation/utils/time_span_wrapper.h"

#include <cstdio>

namespace foundation {

TimeSpanWrapper::TimeSpanWrapper(int d, int h, int m, int s) {
  SetTime(d, h, m, s);
}

void TimeSpanWrapper::SetTime(int d, int h, int m, int s) {
  days = d;
  hours = h;
  minutes = m;
  seconds = s;
}

TimeSpan TimeSpanWrapper::GetTimeSpan() const {
  return TimeSpan{days * TimeSpan::TicksPerDay + hours * TimeSpan::TicksPerHour +
                  minutes * TimeSpan::TicksPerMinute + seconds * TimeSpan::TicksPerSecond};
}

std::string TimeSpanWrapper::ToString() const {
  TimeSpan span = GetTimeSpan();
  bool negative = span.ticks < 0;
  // Formatting the magnitude puts the sign once in front: minus 90 seconds gives -00:01:30 instead
  // of a minus on each part.
  TimeSpan magnitude = negative ? -span : span;
  char buffer[48];
  if (magnitude.Days() != 0)
    std::snprintf(buffer, sizeof buffer, "%s%d.%02d:%02d:%02d", negative ? "-" : "", magnitude.Days(),
                  magnitude.Hours(), magnitude.Minutes(), magnitude.Seconds());
  else
    std::snprintf(buffer, sizeof buffer, "%s%02d:%02d:%02d", negative ? "-" : "", magnitude.Hours(),
                  magnitude.Minutes(), magnitude.Seconds());
  return buffer;
}

}  // namespace foundation
