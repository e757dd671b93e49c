/*
 * Holds the single record of the active popup and switches popups on and off for the popup
 * manager. Showing or unhiding one replaces the record without hiding the popup that was there.
 */
#include "foundation/popups/popup_previewer.h"

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"

namespace foundation {

void PopupPreviewer::Awake() {
  FoundationServices::PopupManager()->SetPopupPreviewer(this);
}

void PopupPreviewer::ShowPopup(engine::GameObject* popup) {
  _activePopup = popup;
  if (popup) popup->SetActive(true);
}

void PopupPreviewer::HidePopup(engine::GameObject* popup) {
  if (popup) popup->SetActive(false);
  // Cleared whichever popup is passed; an empty record lets the manager's queue move on.
  _activePopup.Reset();
}

void PopupPreviewer::UnhidePopup(engine::GameObject* popup) {
  if (popup) popup->SetActive(true);
  _activePopup = popup;
}

void PopupPreviewer::RemoveActivePopup() {
  if (engine::GameObject* popup = _activePopup.Get()) engine::Destroy(popup);
}

}  // namespace foundation
