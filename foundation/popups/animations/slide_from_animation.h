#pragma once
#include "foundation/popups/animations/ui_animation_base.h"

namespace foundation {

// Jumps the rectangle by `offset` and slides it back to where it was.
class SlideFromAnimation : public UIAnimationBase {
 public:
  static constexpr const char* kClassName =
      "Kashi.Foundation.UIAnimation.SlideFromAnimation, Kashi.Foundation";

  engine::Vec2 offset{0, 0};

  engine::Tween Play(engine::RectTransform* rect) override;
  void FromJson(const nlohmann::json& json) override;
};

}  // namespace foundation
