/*
 * Holds one catalogue item's key, cost and lock state and mirrors them on the scene objects
 * attached to it, each of which may be absent. Init must run before the getters mean anything.
 */
#include "home/profile/profile_data_button.h"

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace home {

void ProfileDataButton::Init(const std::string& addressKey, bool isLocked, int cost, bool isFrame) {
  _addressKey = addressKey;
  _cost = cost;
  _isFrame = isFrame;
  SetLockState(isLocked);
  // The cost is written for unlocked items too, but not when no lock panel is attached.
  if (lockPanel.Get())
    if (engine::Text* text = costText.Get()) text->text = std::to_string(cost);
}

void ProfileDataButton::SetLockState(bool isLocked) {
  _isLocked = isLocked;
  if (engine::GameObject* panel = lockPanel.Get()) panel->SetActive(isLocked);
}

void ProfileDataButton::SetAsActive() {
  if (engine::GameObject* mark = confirmRawImage.Get()) mark->SetActive(true);
}

void ProfileDataButton::SetAsDeactive() {
  if (engine::GameObject* mark = confirmRawImage.Get()) mark->SetActive(false);
}

engine::Button* ProfileDataButton::GetButton() const {
  return button.Get();
}

}  // namespace home
