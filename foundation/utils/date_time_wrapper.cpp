/*
 * Stores six calendar fields unchecked; they are validated only when GetDateTime builds a
 * DateTime. ToString goes through the same conversion, so an invalid combination throws there too.
 */
#include "foundation/utils/date_time_wrapper.h"

#include <cstdio>

namespace foundation {

DateTimeWrapper::DateTimeWrapper(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

void DateTimeWrapper::SetDateTime(int y, int mo, int d, int h, int mi, int s) {
  year = y;
  month = mo;
  day = d;
  hour = h;
  minute = mi;
  second = s;
}

DateTime DateTimeWrapper::GetDateTime() const {
  return DateTime::FromParts(year, month, day, hour, minute, second);
}

std::string DateTimeWrapper::ToString() const {
  DateTime value = GetDateTime();
  // Years stop at 9999, so the text takes 19 characters plus the terminator.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", value.Year(), value.Month(),
                value.Day(), value.Hour(), value.Minute(), value.Second());
  return buffer;
}

}  // namespace foundation
