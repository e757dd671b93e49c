#include "core_game/level_flow/level_controller.h"

#include "core_game/level_flow/level_manager.h"
#include "core_game/services/core_game_services.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"

namespace core_game {

void LevelController::Awake() {
  CoreGameServices::LevelManager()->StartLevel();
}

void LevelController::OnApplicationPause(bool paused) {
  auto& hearts = *foundation::FoundationServices::HeartManager();
  auto& data = *foundation::FoundationServices::DataManager();
  if (!paused) {
    if (_heartTakenByPause) hearts.IncreaseHeart(1);
    _heartTakenByPause = false;
    return;
  }
  auto levelManager = CoreGameServices::LevelManager();
  if (_heartTakenByPause || !levelManager || levelManager->GameState != LevelManager::GameFlowState::Playing)
    return;
  data.Initialize();
  const int before = data.PlayerHeart();
  hearts.DecreaseHeart(1);
  _heartTakenByPause = data.PlayerHeart() < before;
}

}  // namespace core_game
