#include "core_game/level_modes/level_mode_steps.h"

#include "core_game/level_loading/level_initializer.h"
#include "core_game/model/level_config.h"
#include "core_game/sound/sound_effects.h"
#include "foundation/backup/back_up_manager.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "home/core_changes/player_recent_core_changed_data.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "platform/engine/task.h"

namespace core_game::level_mode_steps {

using foundation::CoreGameContainer;
using foundation::MainContainer;

foundation::DataManager& Data() {
  foundation::DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  return data;
}

LevelManager& Level() {
  return *CoreGameContainer::LevelManager();
}

home::PlayerRecentCoreChangedData& PendingGains() {
  return *MainContainer::PlayerRecentCoreChangedData();
}

void SavePendingGains() {
  home::PlayerRecentCoreChangedDataStore::Save(PendingGains());
}

void PlaySound(foundation::SoundType type) {
  engine::Spawn(SoundEffects::Play(type));
}

void LoadLevel(const std::shared_ptr<LevelRepo>& repo, int levelNumber) {
  CoreGameContainer::LevelInitializer()->InitializeLevel(repo, levelNumber);
}

void SetGameState(LevelManager::GameFlowState state) {
  Level().GameState = state;
}

LevelTag ActiveLevelTag() {
  return CoreGameContainer::ActiveLevelConfig()->levelTag;
}

void BackUp() {
  auto& backUp = Data().BackUpManager;
  if (backUp) engine::Spawn(backUp->BackupAllLocalData());
}

std::string AdBucket(int levelNumber) {
  return std::to_string(levelNumber / 50 + 1);
}

}  // namespace core_game::level_mode_steps
