#pragma once
#include <string>

namespace foundation {

// A view that shows the countdown of a named local timer.
class ITimerView {
 public:
  virtual ~ITimerView() = default;
  virtual void UpdateTimer(const std::string& timerType) = 0;
  virtual void StopTimer(const std::string& timerType) = 0;
};

}  // namespace foundation
