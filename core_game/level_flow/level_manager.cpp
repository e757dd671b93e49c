#include "core_game/level_flow/level_manager.h"

#include <memory>
#include <stdexcept>

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/services/core_game_services.h"
#include "platform/engine/log.h"

namespace core_game {
namespace {

core_game::ILevelGenerator& CurrentMode() {
  auto& mode = CoreGameServices::CurrentLevelGenerator();
  if (!mode) throw std::logic_error("The core game is played without a level mode");
  return *mode;
}

}  // namespace

void LevelManager::StartLevel() {
  CurrentMode().Initialize();
}

void LevelManager::WinLevel() {
  engine::Debug::Log("WinLevel");
  CurrentMode().WinLevel();
}

void LevelManager::LoseLevel() {
  engine::Debug::Log("LoseLevel");
  CurrentMode().LoseLevel();
}

}  // namespace core_game
