/*
 * Builds an exit from two scale tweens in one sequence, a short swell and then a longer shrink. No
 * starting scale is set, so it begins from the size the rectangle has at that moment.
 */
#include "foundation/popups/animations/jelly_exit_animation.h"

#include "platform/engine/game_object.h"

namespace foundation {

engine::Tween JellyExitAnimation::Play(engine::RectTransform* rect) {
  engine::Sequence sequence = engine::DOTween::Sequence();
  sequence.SetTarget(engine::Ref<engine::Object>(rect));
  // With the defaults, 0.15 s takes the scale to 1.15 and the next 0.35 s takes it to 0. The swell
  // follows the shared curve and the shrink its own CloseEaseType.
  engine::Tween swell = engine::DOScale(rect, baseScale * (1 + overshoot), duration * 0.3f);
  swell.SetEase(easeType);
  engine::Tween shrink = engine::DOScale(rect, baseScale * shrinkScale, duration * 0.7f);
  shrink.SetEase(CloseEaseType);
  sequence.Append(swell);
  sequence.Append(shrink);
  return sequence;
}

void JellyExitAnimation::FromJson(const nlohmann::json& json) {
  UIAnimationBase::FromJson(json);
  ui_animation_json::Read(json, "baseScale", baseScale);
  ui_animation_json::Read(json, "overshoot", overshoot);
  ui_animation_json::Read(json, "shrinkScale", shrinkScale);
  ui_animation_json::Read(json, "CloseEaseType", CloseEaseType);
}

}  // namespace foundation
