#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace foundation {

// A feature that keeps a deadline as a named local timer.
class ITimerController {
 public:
  virtual ~ITimerController() = default;
  virtual void SetTimerOnManager(const std::string& timerType, int64_t finishTime, std::function<void()> callback) = 0;
};

}  // namespace foundation
