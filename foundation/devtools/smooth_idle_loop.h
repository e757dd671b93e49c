#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"

namespace foundation {

// A gentle endless breathing of an element's scale, between 1 and 1 + amplitude, while enabled.
class SmoothIdleLoop : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  float amplitude = 0.05f;
  float duration = 1.2f;  // seconds, one way

  // Restarts the loop from scale 1.
  void Play();
  // Leaves the element at the scale it has now.
  void Stop();
  bool IsPlaying() const { return _loopTween.IsActive(); }

 protected:
  void OnEnable() override { Play(); }
  void OnDisable() override { Stop(); }

 private:
  engine::Tween _loopTween;
};

}  // namespace foundation
