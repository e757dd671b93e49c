#pragma once
#include <vector>

#include "foundation/popups/base_popup_controller.h"

namespace engine {
class Button;
}

namespace home {

// The exit confirmation (key "ExitPopup"): its exit button quits the game; its close buttons and the
// back key close it.
class ExitPopup : public foundation::BasePopupController {
 public:
  std::vector<engine::Ref<engine::Button>> closeButtons;
  engine::Ref<engine::Button> exitButton;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Once: a second press during the exit animation would close it (and run OnClose) again.
  void CloseOnce();
  bool _closing = false;
};

}  // namespace home
