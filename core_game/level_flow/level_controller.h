#pragma once
#include "platform/engine/game_object.h"

namespace core_game {

// Starts the level when the core-game scene is created. It must come after the scene's container,
// whose level services it uses.
class LevelController : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace core_game
