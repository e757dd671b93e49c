/*
 * Lifts a tile above its resting place, then lets one tween on its local y bring it back while the
 * coroutine waits.
 */
#include "core_game/animation/base_falling_animation.h"

#include "foundation/utils/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"

namespace core_game {

engine::Task<> BaseFallingAnimation::PlayFallAnimation(engine::Ref<engine::RectTransform> transform,
                                                       int fallDistance, float duration,
                                                       std::function<void()> onComplete) {
  engine::RectTransform* tile = transform.Get();
  // A tile that is already gone ends the task without calling onComplete.
  if (tile == nullptr) co_return;
  // Only cells off the default board can get no fall time; those simply appear in place.
  if (duration <= 0) {
    // For example, a left-to-right fall at x = -9 takes (-9 + 9) / 8 = 0 seconds.
    if (onComplete) onComplete();
    co_return;
  }
  // Read before the lift, because this y is the tween's target.
  const engine::Vec2 rest = tile->localPosition();
  tile->SetLocalPosition({rest.x, rest.y + static_cast<float>(fallDistance)});
  engine::Tween fall = engine::DOLocalMoveY(tile, rest.y, duration);
  fall.SetEase(engine::Ease::OutBack, kBounceOvershoot).SetUpdate(true);
  if (onComplete) fall.OnComplete(std::move(onComplete));
  co_await engine::AwaitCompletion(fall);
}

float BaseFallingAnimation::Spread(float t) {
  return foundation::Random::Range(t, 1.04f * t);
}

}  // namespace core_game
