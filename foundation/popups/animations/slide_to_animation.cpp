/*
 * Moves the rectangle away from its current position with one eased tween wrapped in a sequence.
 */
#include "foundation/popups/animations/slide_to_animation.h"

#include "platform/engine/game_object.h"

namespace foundation {

engine::Tween SlideToAnimation::Play(engine::RectTransform* rect) {
  // The target is fixed now, relative to the present position, so a second play after the first
  // has ended moves it a further `toDestination`.
  engine::Tween move = engine::DOAnchorPos(rect, rect->anchoredPosition + toDestination, duration);
  move.SetEase(easeType);
  engine::Sequence sequence = engine::DOTween::Sequence();
  sequence.SetTarget(engine::Ref<engine::Object>(rect));
  sequence.Append(move);
  return sequence;
}

void SlideToAnimation::FromJson(const nlohmann::json& json) {
  UIAnimationBase::FromJson(json);
  ui_animation_json::Read(json, "toDestination", toDestination);
  ui_animation_json::Read(json, "pauseAfter", pauseAfter);
}

}  // namespace foundation
