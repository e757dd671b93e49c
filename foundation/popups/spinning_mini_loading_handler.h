#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"

namespace foundation {

// A waiting spinner that ticks round in fixed steps rather than turning smoothly: each step sets the
// rotation to the next of `sectionNumber` positions and holds it `duration` seconds, for ever.
class SpinningMiniLoadingHandler : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> spinningObject;
  int sectionNumber = 8;
  float duration = 0.1f;

 protected:
  void Awake() override;

 private:
  engine::Sequence _spin;
};

}  // namespace foundation
