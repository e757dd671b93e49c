/*
 * Declares the plain scaling kind, which by default grows a popup from nothing to full size.
 */
#pragma once
#include "foundation/popups/animations/ui_animation_base.h"

namespace foundation {

// Scales the rectangle from `from` to `to`.
class ScaleAnimation : public UIAnimationBase {
 public:
  // RegisterKinds files the class under this text, so it must match the data's "$type" exactly.
  static constexpr const char* kClassName = "Kashi.Foundation.UIAnimation.ScaleAnimation, Kashi.Foundation";

  engine::Vec3 from{0, 0, 0};
  engine::Vec3 to{1, 1, 1};

  engine::Tween Play(engine::RectTransform* rect) override;
  void FromJson(const nlohmann::json& json) override;
};

}  // namespace foundation
