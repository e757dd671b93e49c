#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
}

namespace core_game {

// Starts the current level mode's current level straight away, without the loading screen.
class GoToNextLevelController : public engine::Component {
 public:
  engine::Ref<engine::Button> goToNextLevelButton;

  void GoToNextLevel();

 protected:
  void Awake() override;
};

}  // namespace core_game
