#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace home {

// Asks the player to confirm a price (popup key "VerifyPurchasePopup").
class VerifyPurchasePopup : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "VerifyPurchasePopup";

  engine::Ref<engine::Text> message;
  engine::Ref<engine::Button> confirmButton;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  // Writes a text that is not empty; keeps `onConfirm` only when no action is kept yet.
  void Initialize(const std::string& messageText, std::function<void()> onConfirm);
  // Closes the popup, then runs the kept action. The action runs once: a press while the popup closes,
  // whichever button closed it, does nothing.
  void OnConfirmClicked();

 protected:
  void Awake() override;

 private:
  std::function<void()> _onConfirm;
};

}  // namespace home
