#pragma once

namespace foundation {

// Music and sound effects. Minimal for now: made by MainContainer in its place in the creation order; plays
// nothing yet.
class SoundManager {
 public:
  SoundManager() = default;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;
};

}  // namespace foundation
