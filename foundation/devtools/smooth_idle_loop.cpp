/*
 * Runs a yoyo scale tween that Play replaces and Stop kills.
 */
#include "foundation/devtools/smooth_idle_loop.h"

namespace foundation {

void SmoothIdleLoop::Play() {
  Stop();
  engine::RectTransform* element = rectTransform.Get();
  if (!element) return;
  // Stop can leave the element mid-breath, and the tween starts from the current scale, so it is
  // reset first.
  element->localScale = {1, 1, 1};
  _loopTween = engine::DOScale(element, 1 + amplitude, duration)
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo);
}

void SmoothIdleLoop::Stop() {
  if (_loopTween.IsActive()) _loopTween.Kill();
  _loopTween = engine::Tween();
}

}  // namespace foundation
