#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace foundation {

// A feature that keeps a deadline as a named timer on the server clock.
class IOnlineTimerController {
 public:
  virtual ~IOnlineTimerController() = default;
  virtual void SetOnlineTimerOnManager(const std::string& timerType, int64_t finishTime,
                                       std::function<void()> callback) = 0;
};

}  // namespace foundation
