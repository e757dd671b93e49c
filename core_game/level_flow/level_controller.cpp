#include "core_game/level_flow/level_controller.h"

#include "core_game/level_flow/level_manager.h"
#include "foundation/containers/core_game_container.h"

namespace core_game {

void LevelController::Awake() {
  foundation::CoreGameContainer::LevelManager()->StartLevel();
}

}  // namespace core_game
