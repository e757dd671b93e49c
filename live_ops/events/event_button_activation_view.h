#pragma once
#include "platform/engine/game_object.h"

namespace live_ops {

// The home screen's two bars of event buttons. Registers itself with the live-ops services when
// created; a newer view replaces an older one.
class EventButtonActivationView : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> leftBarTransform;
  engine::Ref<engine::RectTransform> rightBarTransform;

  void AddToLeftBar(engine::RectTransform& target);
  void AddToRightBar(engine::RectTransform& target);

 protected:
  void Awake() override;
};

}  // namespace live_ops
