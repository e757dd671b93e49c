#include "online/recovery/game_recovery_controller.h"

#include "online/recovery/game_recovery_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"

namespace online {

void GameRecoveryController::Awake() {
  std::shared_ptr<GameRecoveryManager> manager = OnlineServices::GameRecoveryManager();
  if (!manager) {
    engine::Debug::LogError("GameRecoveryController: the main-menu container has made no recovery manager.");
    return;
  }
  // Owned by this component: leaving the main menu ends a check that is still waiting, and the next main
  // menu checks again. A recovery a check has begun runs on without an owner.
  engine::Spawn(this, manager->CheckForInitGameRecovery());
  engine::Spawn(this, manager->CheckForForceGameRecovery());
}

}  // namespace online
