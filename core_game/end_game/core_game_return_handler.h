#pragma once
#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
}

namespace core_game {

class LevelExitPopup;

// The core-game screen's return button: giving up the level. The competitions count it as a loss as
// soon as the confirmation is offered; the heart goes only when the player confirms. A level that has
// ended, or whose last set is already on its way out, cannot be left: the button does nothing then,
// and a confirmation still open when the level ends closes without charging anything.
class CoreGameReturnHandler : public engine::Component {
 public:
  static constexpr const char* kConfirmationText = "مطمئنی که می خوای خارج بشی؟";
  static constexpr const char* kIconKey = "Big_Broken_Heart";

  engine::Ref<engine::Button> button;

  void BackToMainMenu();
  // Won, lost for good (the lose popup is up), won as soon as the matches under way end, or never
  // started (the level was refused).
  bool HasLevelEnded() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Task<> CheckForQuitBlockPopups();
  void OnCloseAll();
  void ShowLevelExitPopup(int levelNumber);

  engine::Ref<LevelExitPopup> _offer;
  foundation::Subscription _onLevelLose;
  bool _levelLost = false;
};

}  // namespace core_game
