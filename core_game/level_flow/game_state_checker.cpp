/*
 * Decides from the tile states and the tile bar whether the level is won, about to be won or lost.
 * Wins and losses go to the level manager, while IsWinPending only answers a question and changes
 * nothing.
 */
#include "core_game/level_flow/game_state_checker.h"

#include <map>

#include "core_game/level_flow/level_manager.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/services/core_game_services.h"
#include "core_game/tile_bar/tile_bar_manager.h"

namespace core_game {

void GameStateChecker::CheckForWinGame() {
  for (const auto& entry : CoreGameServices::ActiveLevelTileDataModelRepo()->TileStateCollection)
    if (entry.value.state != TileState::Matched) return;
  CoreGameServices::LevelManager()->WinLevel();
}

bool GameStateChecker::IsWinPending() const {
  auto repo = CoreGameServices::ActiveLevelTileDataModelRepo();
  auto level = CoreGameServices::ActiveLevelConfig();
  if (!repo || !level || level->TileMatchCount <= 0) return false;
  std::map<TileType, int> collected;
  for (const auto& entry : repo->TileStateCollection) {
    if (entry.value.state == TileState::Matched) continue;
    if (entry.value.state != TileState::Collected) return false;
    ++collected[entry.value.type];
  }
  // Every tile is already matched, so no win is left to wait for.
  if (collected.empty()) return false;
  for (const auto& [type, count] : collected)
    if (count % level->TileMatchCount != 0) return false;
  return true;
}

bool GameStateChecker::CheckForGameLose() {
  const TileBarManager& bar = *CoreGameServices::TileBarManager();
  const int tileBarSize = CoreGameServices::ActiveLevelConfig()->TileBarSize;
  if (bar.GetTileBarMemberCount() < tileBarSize) return false;
  // Identifies one filling of the bar, so repeated checks report its loss once. A further
  // departure or a new bar size makes a different pair, which can lose again.
  const std::pair<int, int> fill{bar.GetDepartureCount(), tileBarSize};
  if (_lostFill == fill) return false;
  _lostFill = fill;
  CoreGameServices::LevelManager()->LoseLevel();
  return true;
}

}  // namespace core_game
