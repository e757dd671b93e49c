/*
 * Keeps one action for a price confirmation and runs it after the popup has closed; the close
 * buttons close it without running the action.
 */
#include "home/profile/verify_purchase_popup.h"

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace home {

void VerifyPurchasePopup::Awake() {
  if (engine::Button* b = confirmButton.Get()) b->onClick.AddListener([this] { OnConfirmClicked(); });
  for (auto& close : closeButtons)
    if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { Close(); });
}

void VerifyPurchasePopup::Initialize(const std::string& messageText, std::function<void()> onConfirm) {
  if (!messageText.empty())
    if (engine::Text* text = message.Get()) text->text = messageText;
  if (!_onConfirm) _onConfirm = std::move(onConfirm);
}

void VerifyPurchasePopup::OnConfirmClicked() {
  if (IsClosing()) return;
  // Moved to a local so the call no longer depends on the member; a moved-from std::function is
  // unspecified, so the member is cleared explicitly.
  std::function<void()> action = std::move(_onConfirm);
  _onConfirm = nullptr;
  Close();
  if (action) action();
}

}  // namespace home
