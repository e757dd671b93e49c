#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core_game/level_flow/level_manager.h"
#include "core_game/model/level_repo.h"
#include "foundation/sound/sound_type.h"

namespace foundation {
class DataManager;
}
namespace core_game {
struct PlayerRecentCoreChangedData;
}

// Steps both level modes share.
namespace core_game::level_mode_steps {

foundation::DataManager& Data();
LevelManager& Level();
PlayerRecentCoreChangedData& PendingGains();
// Written to the preferences store at once, so that the gains of a win outlive the process.
void SavePendingGains();
// How the pending gains are written: the home screen keeps them, and it lies above the core game, so the
// composition root fills this in. Never set, saving them does nothing.
void SetPendingGainsStore(std::function<void(const PlayerRecentCoreChangedData&)> save);
// Started, not awaited: a sound never holds a flow.
void PlaySound(foundation::SoundType type);
// Loads level `levelNumber` of `repo` into the core-game scene.
void LoadLevel(const std::shared_ptr<LevelRepo>& repo, int levelNumber);
// The level's flow state, for the pause handler.
void SetGameState(LevelManager::GameFlowState state);
// The active level's difficulty.
LevelTag ActiveLevelTag();
// What a won level of the main list is worth by its difficulty: stars, and tournament currency.
struct StarReward {
  int stars = 0;
  int tournamentCurrency = 0;
};
// Throws std::out_of_range for a tag outside LevelTag.
StarReward StarRewardOf(LevelTag tag);
void BackUp();
// (levelNumber / 50 + 1): the ad events' bucket of levels.
std::string AdBucket(int levelNumber);

}  // namespace core_game::level_mode_steps
