/*
 * Small shared steps between the level modes and the services: access to player data, the level
 * manager and pending gains, starting sounds and backups, loading a level, and the reward table.
 * Sounds and backups are spawned, so callers do not await them. Pending gains are saved through a
 * callback in a function-local static, filled by SetPendingGainsStore.
 */
#include "core_game/level_modes/level_mode_steps.h"

#include <stdexcept>
#include <utility>

#include "core_game/level_loading/level_initializer.h"
#include "core_game/level_modes/player_recent_core_changed_data.h"
#include "core_game/model/level_config.h"
#include "core_game/services/core_game_services.h"
#include "core_game/sound/sound_effects.h"
#include "foundation/backup/back_up_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/task.h"

namespace core_game::level_mode_steps {

using foundation::FoundationServices;

foundation::DataManager& Data() {
  foundation::DataManager& data = *FoundationServices::DataManager();
  // Initialize runs before the reference is handed out, so callers can read the data straight
  // away.
  data.Initialize();
  return data;
}

LevelManager& Level() {
  return *CoreGameServices::LevelManager();
}

PlayerRecentCoreChangedData& PendingGains() {
  return *CoreGameServices::PlayerRecentCoreChangedData();
}

namespace {
std::function<void(const PlayerRecentCoreChangedData&)>& PendingGainsStore() {
  static std::function<void(const PlayerRecentCoreChangedData&)> save;
  return save;
}
}  // namespace

void SetPendingGainsStore(std::function<void(const PlayerRecentCoreChangedData&)> save) {
  PendingGainsStore() = std::move(save);
}

void SavePendingGains() {
  if (const auto& save = PendingGainsStore()) save(PendingGains());
}

void PlaySound(foundation::SoundType type) {
  engine::Spawn(SoundEffects::Play(type));
}

void LoadLevel(const std::shared_ptr<LevelRepo>& repo, int levelNumber) {
  CoreGameServices::LevelInitializer()->InitializeLevel(repo, levelNumber);
}

void SetGameState(LevelManager::GameFlowState state) {
  Level().GameState = state;
}

StarReward StarRewardOf(LevelTag tag) {
  switch (tag) {
    case LevelTag::normal:
      return {1, 1};
    case LevelTag::hard:
      return {3, 9};
    case LevelTag::veryHard:
      return {5, 25};
    case LevelTag::extremeHard:
      return {7, 25};
  }
  // The four tags return above, so only a value outside the enum, such as one cast from a bad
  // number, gets here.
  throw std::out_of_range("levelTag");
}

LevelTag ActiveLevelTag() {
  return CoreGameServices::ActiveLevelConfig()->levelTag;
}

void BackUp() {
  auto& backUp = Data().BackUpManager;
  if (backUp) engine::Spawn(backUp->BackupAllLocalData());
}

std::string AdBucket(int levelNumber) {
  // Integer division groups 50 levels: 0 to 49 give "1", 50 gives "2", 120 gives "3".
  return std::to_string(levelNumber / 50 + 1);
}

}  // namespace core_game::level_mode_steps
