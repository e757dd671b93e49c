#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

namespace foundation {

// The main menu's heart widget entry: wires the plus button and initialises the hearts.
class HeartController : public engine::Component {
 public:
  engine::Ref<engine::Button> buyHeartButton;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace foundation
