/*
 * Fades a popup through its canvas group: Play sets the first alpha at once and returns the eased
 * tween that carries it to the last, using the values FromJson read.
 */
#include "foundation/popups/animations/alpha_animation.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas_group.h"

namespace foundation {

engine::Tween AlphaAnimation::Play(engine::RectTransform* rect) {
  engine::GameObject& go = rect->gameObject();
  auto* group = go.GetComponent<engine::CanvasGroup>();
  if (!group) group = go.AddComponent<engine::CanvasGroup>();
  // Set before the tween is created, so the fade starts from `from` whatever alpha the group had.
  group->alpha = from;
  engine::Tween tween = engine::DOFade(group, to, duration);
  tween.SetEase(easeType);
  return tween;
}

void AlphaAnimation::FromJson(const nlohmann::json& json) {
  UIAnimationBase::FromJson(json);
  ui_animation_json::Read(json, "from", from);
  ui_animation_json::Read(json, "to", to);
}

}  // namespace foundation
