#pragma once
#include "platform/engine/game_object.h"

namespace engine {
class Toggle;
}

namespace home {

// The music and sound-effect switches of the Setting page: each shows its stored setting and stores a
// change at once.
class MainMenuSettingHandler : public engine::Component {
 public:
  engine::Ref<engine::Toggle> sfxToggle;
  engine::Ref<engine::Toggle> musicToggle;

 protected:
  void Awake() override;
};

}  // namespace home
