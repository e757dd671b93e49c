#include "core_game/popups/shop_popup.h"

#include "platform/engine/input.h"
#include "platform/engine/ui/button.h"

namespace core_game {

void ShopPopup::Awake() {
  for (auto& close : closeButtons)
    if (auto* b = close.Get()) b->onClick.AddListener([this] { CloseOnce(); });
}

void ShopPopup::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) CloseOnce();
}

// Once: a second press while the exit animation plays would run OnClose (the offer's return) again.
void ShopPopup::CloseOnce() {
  if (_closing) return;
  _closing = true;
  Close();
}

}  // namespace core_game
