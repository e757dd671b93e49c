#pragma once
#include "foundation/popups/animations/ui_animation_base.h"

namespace foundation {

// Swells the rectangle a little, then shrinks it away.
class JellyExitAnimation : public UIAnimationBase {
 public:
  static constexpr const char* kClassName =
      "Kashi.Foundation.UIAnimation.JellyExitAnimation, Kashi.Foundation";

  engine::Vec3 baseScale{1, 1, 1};
  float overshoot = 0.15f;
  float shrinkScale = 0;
  engine::Ease CloseEaseType = engine::Ease::Linear;

  engine::Tween Play(engine::RectTransform* rect) override;
  void FromJson(const nlohmann::json& json) override;
};

}  // namespace foundation
