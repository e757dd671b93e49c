#pragma once
#include <string>

#include "foundation/utils/date_time.h"
#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// A calendar instant as designers and remote configuration write it.
struct DateTimeWrapper {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  DateTimeWrapper() = default;
  DateTimeWrapper(int year, int month, int day, int hour, int minute, int second);
  void SetDateTime(int year, int month, int day, int hour, int minute, int second);
  // Kind unspecified; throws std::out_of_range for an invalid combination.
  DateTime GetDateTime() const;
  // "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;
};
KASHI_JSON_RECORD(DateTimeWrapper, year, month, day, hour, minute, second)

}  // namespace foundation
