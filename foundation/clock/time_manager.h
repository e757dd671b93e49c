#pragma once

namespace foundation {

// The game clock. Minimal for now: holds its place in MainContainer's creation order; keeps no time yet.
class TimeManager {
 public:
  TimeManager() = default;
  TimeManager(const TimeManager&) = delete;
  TimeManager& operator=(const TimeManager&) = delete;
};

}  // namespace foundation
