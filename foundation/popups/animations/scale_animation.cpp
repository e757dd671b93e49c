/*
 * Puts the rectangle at its first scale at once, then returns an eased tween to the last; FromJson
 * reads the shared members before its own two.
 */
#include "foundation/popups/animations/scale_animation.h"

#include "platform/engine/game_object.h"

namespace foundation {

engine::Tween ScaleAnimation::Play(engine::RectTransform* rect) {
  rect->localScale = from;
  engine::Tween tween = engine::DOScale(rect, to, duration);
  tween.SetEase(easeType);
  return tween;
}

void ScaleAnimation::FromJson(const nlohmann::json& json) {
  UIAnimationBase::FromJson(json);
  ui_animation_json::Read(json, "from", from);
  ui_animation_json::Read(json, "to", to);
}

}  // namespace foundation
