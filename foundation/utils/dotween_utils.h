#pragma once
#include "platform/engine/object.h"
#include "platform/engine/task.h"

namespace foundation {

class DotweenUtils {
 public:
  // Until no tween targets the object: every one, playing or paused, has completed or been killed.
  static engine::Task<> WaitForTweenCompletion(engine::Ref<engine::Object> target);
};

}  // namespace foundation
