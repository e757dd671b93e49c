/*
 * Builds one endless sequence in Awake that sets the spinner's angle, waits, and goes on to the
 * next angle.
 */
#include "foundation/popups/spinning_mini_loading_handler.h"

namespace foundation {

void SpinningMiniLoadingHandler::Awake() {
  engine::RectTransform* spinner = spinningObject.Get();
  // Zero sections would make the division below fail.
  if (!spinner || sectionNumber <= 0) return;
  engine::Ref<engine::RectTransform> target = spinningObject;
  // Whole degrees per step, as designed: 8 sections give 45°, 7 give 51°.
  const int step = 360 / sectionNumber;
  _spin = engine::DOTween::Sequence();
  _spin.SetTarget(engine::Ref<engine::Object>(spinner));
  // Counting from 1 makes 8 sections run from 45 up to 360, a full turn.
  for (int i = 1; i <= sectionNumber; ++i) {
    const float angle = static_cast<float>(step * i);
    _spin.AppendCallback([target, angle] {
      if (engine::RectTransform* t = target.Get()) t->localRotation = angle;
    });
    _spin.AppendInterval(duration);
  }
  _spin.SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace foundation
