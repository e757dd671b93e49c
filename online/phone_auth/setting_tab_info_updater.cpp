/*
 * Passes a refresh on to the account buttons, found anew on each call.
 */
#include "online/phone_auth/setting_tab_info_updater.h"

#include <vector>

#include "online/phone_auth/phone_authenticate_button.h"

namespace online {

void SettingTabInfoUpdater::UpdateUi() {
  std::vector<PhoneAuthenticateButton*> buttons;
  // `true` takes in inactive buttons, so hidden ones are refreshed too.
  gameObject().GetComponentsInChildren<PhoneAuthenticateButton>(buttons, true);
  for (PhoneAuthenticateButton* button : buttons) button->UpdateUi();
}

}  // namespace online
