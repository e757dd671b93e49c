/*
 * Forwards start, win and loss to the current level mode, looked up anew on each call, and can
 * credit the active level's star reward straight to the player's data.
 */
#include "core_game/level_flow/level_manager.h"

#include <memory>
#include <stdexcept>

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/player_recent_core_changed_data.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "platform/engine/log.h"

namespace core_game {
namespace {

core_game::ILevelGenerator& CurrentMode() {
  auto& mode = CoreGameServices::CurrentLevelGenerator();
  // On the start path LevelController::Awake catches this, so a missing mode refuses the level.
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

void LevelManager::ApplyStarData(int playerStar) {
  using namespace level_mode_steps;
  const StarReward reward = StarRewardOf(ActiveLevelTag());
  auto& gains = PendingGains();
  gains.HasChanged = true;
  PlaySound(foundation::SoundType::DecorGotStar);
  foundation::DataManager& data = Data();
  data.SetPlayerStar(playerStar + reward.stars);
  // Replaces the pending star gain instead of adding to it: on a hard level with playerStar 10,
  // PlayerStar becomes 13 and gains.Star 3.
  gains.Star = reward.stars;
  data.SetTournamentCurrency(data.TournamentCurrency() + reward.tournamentCurrency);
}

void LevelManager::LoseLevel() {
  engine::Debug::Log("LoseLevel");
  CurrentMode().LoseLevel();
}

}  // namespace core_game
