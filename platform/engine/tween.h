#pragma once
// Tweens (filled in by the tween work).
namespace engine {
class TweenManager {
 public:
  void Update(float scaledDt, float unscaledDt) {}
  void Shutdown() {}
};
}  // namespace engine
