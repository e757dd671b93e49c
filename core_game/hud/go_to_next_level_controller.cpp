#include "core_game/hud/go_to_next_level_controller.h"

#include "foundation/loading/loading_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/ui/button.h"

namespace core_game {

void GoToNextLevelController::Awake() {
  if (auto* b = goToNextLevelButton.Get()) b->onClick.AddListener([this] { GoToNextLevel(); });
}

void GoToNextLevelController::GoToNextLevel() {
  // Not owned by this object: the load replaces the scene this controller lives in.
  engine::Spawn(foundation::FoundationServices::LoadingManager()->LoadSceneAsync(
      foundation::SceneType::CoreGame, false, 0.5f, 0.5f));
}

}  // namespace core_game
