#include "core_game/level_flow/level_manager.h"

#include <stdexcept>

#include "core_game/level_modes/i_level_generator.h"
#include "foundation/containers/main_container.h"

namespace core_game {

void LevelManager::StartLevel() {
  auto mode = foundation::MainContainer::CurrentLevelGenerator();
  if (!mode) throw std::logic_error("The core game is started without a level mode");
  mode->Initialize();
}

}  // namespace core_game
