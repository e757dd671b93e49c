#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
}

namespace core_game {

// The core-game screen's return button: giving up the level. The competitions count it as a loss as
// soon as the confirmation is offered; the heart goes only when the player confirms.
class CoreGameReturnHandler : public engine::Component {
 public:
  static constexpr const char* kConfirmationText = "مطمئنی که می خوای خارج بشی؟";
  static constexpr const char* kIconKey = "Big_Broken_Heart";

  engine::Ref<engine::Button> button;

  void BackToMainMenu();

 protected:
  void Awake() override;

 private:
  engine::Task<> CheckForQuitBlockPopups();
  static void OnCloseAll();
  static void ShowLevelExitPopup(int levelNumber);
};

}  // namespace core_game
