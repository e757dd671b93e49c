#pragma once
#include "foundation/popups/animations/ui_animation_base.h"

namespace foundation {

// Pops the rectangle up past its size, then lets it wobble back in shrinking waves.
class JellyEnterAnimation : public UIAnimationBase {
 public:
  static constexpr const char* kClassName =
      "Kashi.Foundation.UIAnimation.JellyEnterAnimation, Kashi.Foundation";

  engine::Vec3 baseScale{1, 1, 1};
  float amplitude = 0.25f;
  int waves = 5;
  float decay = 0.75f;
  float pauseBetweenWaves = 0.05f;
  float baseFloatScale = 0;

  engine::Tween Play(engine::RectTransform* rect) override;
  void FromJson(const nlohmann::json& json) override;
};

}  // namespace foundation
