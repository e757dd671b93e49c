#pragma once

namespace foundation {

// Visual effects by name. Minimal for now: holds its place in MainContainer's creation order and shows
// nothing yet.
class VisualEffectManager {
 public:
  VisualEffectManager() = default;
  VisualEffectManager(const VisualEffectManager&) = delete;
  VisualEffectManager& operator=(const VisualEffectManager&) = delete;
};

}  // namespace foundation
