#pragma once
#include "platform/engine/game_object.h"

namespace foundation {
class HeartView;
}

namespace home {

// Hands the main menu's heart widget to the hearts, which wait for it, while the menu lives.
class MainMenuSubContainer : public engine::Component {
 public:
  engine::Ref<foundation::HeartView> heartView;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace home
