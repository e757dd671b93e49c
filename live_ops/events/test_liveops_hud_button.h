#pragma once
#include "platform/engine/game_object.h"

namespace engine {
class Button;
}
namespace foundation {
class PersianDigitalTimerView;
}

namespace live_ops {

// The test event's button: the time its run has left, and its main popup on a tap.
class TestLiveopsHudButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<foundation::PersianDigitalTimerView> timerView;

 protected:
  void Awake() override;
};

}  // namespace live_ops
