/*
 * Waits for an object's tweens by handing WaitUntil a predicate that holds its own copy of the
 * reference.
 */
#include "foundation/utils/dotween_utils.h"

#include "foundation/utils/async_utils.h"
#include "platform/engine/tween.h"

namespace foundation {

engine::Task<> DotweenUtils::WaitForTweenCompletion(engine::Ref<engine::Object> target) {
  return AsyncUtils::WaitUntil([target] { return !engine::DOTween::IsTweening(target); });
}

}  // namespace foundation
