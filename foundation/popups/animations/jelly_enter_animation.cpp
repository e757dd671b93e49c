/*
 * Builds an entrance as one sequence of scale tweens: an overshoot, a run of waves that alternate
 * below and above the base size, and a last step that settles on it.
 */
#include "foundation/popups/animations/jelly_enter_animation.h"

#include "platform/engine/game_object.h"

namespace foundation {

engine::Tween JellyEnterAnimation::Play(engine::RectTransform* rect) {
  rect->localScale = baseScale * baseFloatScale;
  engine::Sequence sequence = engine::DOTween::Sequence();
  sequence.SetTarget(engine::Ref<engine::Object>(rect));

  engine::Tween pop = engine::DOScale(rect, baseScale * (1 + amplitude), duration * 0.25f);
  pop.SetEase(engine::Ease::OutBack);
  sequence.Append(pop);

  // With the defaults (0.5 s, 5 waves) a wave takes 0.375 / 5 × 0.8 = 0.06 s. The pauses are added
  // on top, so the whole runs 0.125 + 5 × 0.11 + 0.06 = 0.735 s.
  const float wave = (duration * 0.75f / static_cast<float>(waves)) * 0.8f;
  float bounce = amplitude * 0.8f;
  for (int i = 0; i < waves; ++i) {
    // Decay applies before the first wave too: 0.25 × 0.8 × 0.75 = 0.15 gives a scale of 0.85, and
    // the next wave reaches 1.1125.
    bounce *= decay;
    const float sign = (i % 2 == 0) ? -1.f : 1.f;
    engine::Tween step = engine::DOScale(rect, baseScale * (1 + sign * bounce), wave);
    step.SetEase(easeType);
    sequence.Append(step);
    sequence.AppendInterval(pauseBetweenWaves);
  }

  // The last wave ends off the base size, so this step is what lands on it exactly.
  engine::Tween settle = engine::DOScale(rect, baseScale, wave);
  settle.SetEase(easeType);
  sequence.Append(settle);
  return sequence;
}

void JellyEnterAnimation::FromJson(const nlohmann::json& json) {
  UIAnimationBase::FromJson(json);
  ui_animation_json::Read(json, "baseScale", baseScale);
  ui_animation_json::Read(json, "amplitude", amplitude);
  ui_animation_json::Read(json, "waves", waves);
  ui_animation_json::Read(json, "decay", decay);
  ui_animation_json::Read(json, "pauseBetweenWaves", pauseBetweenWaves);
  ui_animation_json::Read(json, "baseFloatScale", baseFloatScale);
}

}  // namespace foundation
