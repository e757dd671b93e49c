#pragma once
#include "foundation/popups/animations/ui_animation_base.h"

namespace foundation {

// Fades the rectangle's canvas group (added when missing) from `from` to `to`.
class AlphaAnimation : public UIAnimationBase {
 public:
  static constexpr const char* kClassName = "Kashi.Foundation.UIAnimation.AlphaAnimation, Kashi.Foundation";

  float from = 0;
  float to = 1;

  engine::Tween Play(engine::RectTransform* rect) override;
  void FromJson(const nlohmann::json& json) override;
};

}  // namespace foundation
