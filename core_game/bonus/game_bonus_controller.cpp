/*
 * Zeroes the bonus tally when the component wakes; without a bonus manager it does nothing.
 */
#include "core_game/bonus/game_bonus_controller.h"

#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/services/core_game_services.h"

namespace core_game {

void GameBonusController::Awake() {
  if (auto bonus = CoreGameServices::GameBonusManager()) bonus->StartBonus();
}

}  // namespace core_game
