#pragma once
#include "foundation/popups/animations/ui_animation_base.h"

namespace foundation {

// Slides the rectangle by `toDestination` from where it is.
class SlideToAnimation : public UIAnimationBase {
 public:
  static constexpr const char* kClassName = "Kashi.Foundation.UIAnimation.SlideToAnimation, Kashi.Foundation";

  engine::Vec2 toDestination{0, 0};
  float pauseAfter = 0;  // kept for the data; nothing reads it

  engine::Tween Play(engine::RectTransform* rect) override;
  void FromJson(const nlohmann::json& json) override;
};

}  // namespace foundation
