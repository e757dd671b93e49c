#include "content/core_game/direct_level_generator.h"

#include "core_game/level_flow/level_manager.h"
#include "core_game/level_loading/level_initializer.h"
#include "core_game/model/game_config.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace content {

DirectLevelGenerator::DirectLevelGenerator(std::optional<int> levelNumber) : _levelNumber(levelNumber) {}

int DirectLevelGenerator::GetLevelNumber() const {
  if (_levelNumber) return *_levelNumber;
  auto dataManager = foundation::MainContainer::DataManager();
  dataManager->Initialize();
  return dataManager->PlayerScore();
}

void DirectLevelGenerator::Initialize() {
  if (!_levelRepo) _levelRepo = engine::World::Current().assets().Load<core_game::LevelRepo>("LevelRepo");
  foundation::CoreGameContainer::LevelInitializer()->InitializeLevel(_levelRepo, GetLevelNumber());
}

void StartLevelDirectly(std::optional<int> levelNumber) {
  foundation::MainContainer::CurrentLevelGenerator() = std::make_shared<DirectLevelGenerator>(levelNumber);
}

void DirectLevelGenerator::WinLevel() {
  engine::Debug::Log("Win Level");
}

void DirectLevelGenerator::LoseLevel() {
  engine::Debug::Log("Lose Level");
}

}  // namespace content
