/*
 * Plays an entrance that ends at the position the rectangle already has.
 */
#include "foundation/popups/animations/slide_from_animation.h"

#include "platform/engine/game_object.h"

namespace foundation {

engine::Tween SlideFromAnimation::Play(engine::RectTransform* rect) {
  // Read before the jump, as it is the target: with home (0, 20) and offset (0, -100) the slide
  // starts at (0, -80).
  const engine::Vec2 home = rect->anchoredPosition;
  rect->anchoredPosition = home + offset;
  engine::Tween tween = engine::DOAnchorPos(rect, home, duration);
  tween.SetEase(easeType);
  return tween;
}

void SlideFromAnimation::FromJson(const nlohmann::json& json) {
  UIAnimationBase::FromJson(json);
  ui_animation_json::Read(json, "offset", offset);
}

}  // namespace foundation
