#pragma once
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {
class Button;
}

namespace home {

// Binds the dialogue popup's taps to the app's scenario manager.
class GameScenarioController : public engine::Component {
 public:
  // Every one of them is a skip tap.
  std::vector<engine::Ref<engine::Button>> skipButtons;
  engine::Ref<engine::Button> finishButton;

  void SkipDialogue();
  void FinishScenario();

 protected:
  void Awake() override;
};

}  // namespace home
