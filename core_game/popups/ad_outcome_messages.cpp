/*
 * Swaps a popup for a text message until that message is closed, and creates and removes the
 * loading overlay shown while a video is awaited.
 */
#include "core_game/popups/ad_outcome_messages.h"

#include "foundation/popups/popup_manager.h"
#include "foundation/popups/text_popup.h"
#include "foundation/services/foundation_services.h"

namespace core_game {

void ShowAdMessageOver(engine::GameObject& popup, const std::string& text) {
  auto& popups = *foundation::FoundationServices::PopupManager();
  popups.HideActivePopup(&popup);
  auto* message = popups.ShowPopup<foundation::TextPopup>("TextPopup");
  if (!message) return;
  message->ChangeTitle(kAdErrorTitle);
  message->ChangeText(text);
  // Holds a reference rather than the raw pointer, because the popup may be destroyed while the
  // message is open; there is then nothing to unhide.
  message->OnClose = [ref = engine::Ref<engine::GameObject>(&popup)] {
    if (engine::GameObject* alive = ref.Get())
      foundation::FoundationServices::PopupManager()->UnhideLastPopup(alive);
  };
}

engine::Ref<engine::GameObject> CreateMiniLoading() {
  return engine::Instantiate("MiniLoadingPopup");
}

void DestroyMiniLoading(engine::Ref<engine::GameObject>& miniLoading) {
  if (engine::GameObject* overlay = miniLoading.Get()) engine::Destroy(overlay);
  // Emptying the caller's reference makes a repeated call do nothing.
  miniLoading = {};
}

}  // namespace core_game
