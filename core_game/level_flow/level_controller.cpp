#include "core_game/level_flow/level_controller.h"

#include "core_game/level_flow/level_manager.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/player_data/data_manager.h"

namespace core_game {

void LevelController::Awake() {
  foundation::CoreGameContainer::LevelManager()->StartLevel();
}

void LevelController::OnApplicationPause(bool paused) {
  auto& hearts = *foundation::MainContainer::HeartManager();
  auto& data = *foundation::MainContainer::DataManager();
  if (!paused) {
    if (_heartTakenByPause) hearts.IncreaseHeart(1);
    _heartTakenByPause = false;
    return;
  }
  auto levelManager = foundation::CoreGameContainer::LevelManager();
  if (_heartTakenByPause || !levelManager || levelManager->GameState != LevelManager::GameFlowState::Playing)
    return;
  data.Initialize();
  const int before = data.PlayerHeart();
  hearts.DecreaseHeart(1);
  _heartTakenByPause = data.PlayerHeart() < before;
}

}  // namespace core_game
