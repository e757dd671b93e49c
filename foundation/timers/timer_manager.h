#pragma once

namespace foundation {

// Named timers. Minimal for now: holds its place in MainContainer's creation order; runs no timer yet.
class TimerManager {
 public:
  TimerManager() = default;
  TimerManager(const TimerManager&) = delete;
  TimerManager& operator=(const TimerManager&) = delete;
};

}  // namespace foundation
