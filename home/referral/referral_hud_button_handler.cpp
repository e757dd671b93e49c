/*
 * Wires a button that opens the referral popup and then turns both referral dots off. The dots go
 * off whatever Open returns, so they do not depend on the popup having been made.
 */
#include "home/referral/referral_hud_button_handler.h"

#include "home/main_menu/main_menu_manager.h"
#include "home/main_menu/menu_type.h"
#include "home/referral/referral_pop_up_manager.h"
#include "home/services/home_services.h"
#include "platform/engine/ui/button.h"

namespace home {

void ReferralHudButtonHandler::Awake() {
  if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { OnClick(); });
}

void ReferralHudButtonHandler::OnClick() {
  ReferralPopUpManager::Open();
  if (auto& menu = HomeServices::MainMenuManager()) menu->SetNotifOnMenuButton(MenuType::Setting, false);
  if (engine::GameObject* dot = notification.Get()) dot->SetActive(false);
}

}  // namespace home
