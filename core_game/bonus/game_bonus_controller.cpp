#include "core_game/bonus/game_bonus_controller.h"

#include "core_game/bonus/game_bonus_manager.h"
#include "app/composition/core_game_container.h"

namespace core_game {

void GameBonusController::Awake() {
  if (auto bonus = foundation::CoreGameContainer::GameBonusManager()) bonus->StartBonus();
}

}  // namespace core_game
