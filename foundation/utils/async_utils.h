#pragma once
#include <functional>

#include "platform/engine/cancellation.h"
#include "platform/engine/task.h"

namespace foundation {

// The two waits every flow is built from; both resume on the main thread between frames.
class AsyncUtils {
 public:
  // Tests the condition at once, then once per frame; an exception from it ends the wait with it.
  // No time limit.
  static engine::Task<> WaitUntil(std::function<bool()> condition) {
    return engine::WaitUntil(std::move(condition));
  }
  // round-half-even(seconds × 1000) ms, plus up to one frame; 0 completes at once. A cancelled token
  // ends the wait with engine::OperationCanceled.
  static engine::Task<> WaitForSecondsAsync(float seconds, engine::CancellationToken token = {}) {
    return engine::Delay(seconds, std::move(token));
  }
};

}  // namespace foundation
