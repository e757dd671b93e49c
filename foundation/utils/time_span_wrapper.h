#pragma once
#include <string>

#include "foundation/utils/date_time.h"
#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// A duration as designers and remote configuration write it. Components may exceed their usual
// ranges or be negative: 36 hours is a day and a half.
struct TimeSpanWrapper {
  int days = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;

  TimeSpanWrapper() = default;
  TimeSpanWrapper(int days, int hours, int minutes, int seconds);
  void SetTime(int days, int hours, int minutes, int seconds);
  TimeSpan GetTimeSpan() const;
  // [-][d.]hh:mm:ss, the days only when not zero.
  std::string ToString() const;
};
KASHI_JSON_RECORD(TimeSpanWrapper, days, hours, minutes, seconds)

}  // namespace foundation
