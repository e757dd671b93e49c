#pragma once
#include <string>

namespace foundation {

// A view that shows the countdown of a named timer on the server clock.
class IOnlineTimerView {
 public:
  virtual ~IOnlineTimerView() = default;
  virtual void UpdateOnlineTimer(const std::string& timerType) = 0;
  virtual void StopOnlineTimer(const std::string& timerType) = 0;
};

}  // namespace foundation
