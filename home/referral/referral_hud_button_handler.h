#pragma once
#include "platform/engine/game_object.h"

namespace engine {
class Button;
}

namespace home {

// A plain button that opens the referral popup; opening it also clears the referral dots: the Setting
// tab's and its own.
class ReferralHudButtonHandler : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> notification;

  void OnClick();

 protected:
  void Awake() override;
};

}  // namespace home
