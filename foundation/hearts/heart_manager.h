#pragma once

namespace foundation {

// The player's hearts. Minimal for now: holds its place in MainContainer's creation order; refills nothing
// yet.
class HeartManager {
 public:
  HeartManager() = default;
  HeartManager(const HeartManager&) = delete;
  HeartManager& operator=(const HeartManager&) = delete;
};

}  // namespace foundation
