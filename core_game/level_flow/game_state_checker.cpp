#include "core_game/level_flow/game_state_checker.h"

#include "core_game/level_flow/level_manager.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "app/composition/core_game_container.h"

namespace core_game {

using foundation::CoreGameContainer;

void GameStateChecker::CheckForWinGame() {
  for (const auto& entry : CoreGameContainer::ActiveLevelTileDataModelRepo()->TileStateCollection)
    if (entry.value.state != TileState::Matched) return;
  CoreGameContainer::LevelManager()->WinLevel();
}

bool GameStateChecker::CheckForGameLose() {
  const TileBarManager& bar = *CoreGameContainer::TileBarManager();
  const int tileBarSize = CoreGameContainer::ActiveLevelConfig()->TileBarSize;
  if (bar.GetTileBarMemberCount() < tileBarSize) return false;
  const std::pair<int, int> fill{bar.GetDepartureCount(), tileBarSize};
  if (_lostFill == fill) return false;
  _lostFill = fill;
  CoreGameContainer::LevelManager()->LoseLevel();
  return true;
}

}  // namespace core_game
