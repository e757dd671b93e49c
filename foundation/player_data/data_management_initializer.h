#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// Boot-scene component: the player data is ready before anything else in the scene reads it.
class DataManagementInitializer : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace foundation
