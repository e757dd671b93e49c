/*
 * Shows one button in two guises, chosen by the stored sign-in flag: connect, which opens the
 * account popup, or sign out, which asks the flow to disconnect. UpdateUi reads the flag and
 * rebuilds picture, title and click action together, so it has to run again after the flag
 * changes.
 */
#include "online/phone_auth/phone_authenticate_button.h"

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "online/phone_auth/account_state_view.h"
#include "online/phone_auth/authenticate_pref_hadnler.h"
#include "online/phone_auth/authentication_logic.h"
#include "online/phone_auth/authentication_popup.h"
#include "online/phone_auth/phone_authentication_container.h"
#include "online/services/online_services.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace online {

void PhoneAuthenticateButton::Initialize(AccountStateView* accountStateView) {
  _accountStateView = accountStateView;
  UpdateUi();
}

void PhoneAuthenticateButton::UpdateUi() {
  engine::Button* b = button.Get();
  if (!b) return;
  bool signedIn =
      AuthenticatePrefHadnler::LoadBool(AuthenticatePrefHadnler::PhoneAuthenticatedToken(), false);
  if (auto* image = dynamic_cast<engine::Image*>(b->targetGraphic.Get()))
    if (const auto& sprite = signedIn ? deActiveSprite : activeSprite) image->sprite = sprite;
  if (engine::Text* title = buttonTitle.Get()) title->text = signedIn ? kSignOutTitle : kConnectTitle;
  engine::Ref<PhoneAuthenticateButton> self(this);
  // UpdateUi runs repeatedly; without this, each run would add a listener and one click would fire
  // several actions.
  b->onClick.RemoveAllListeners();
  // The state is captured by value, so a click does what the title said when it was drawn.
  b->onClick.AddListener([self, signedIn] {
    PhoneAuthenticateButton* me = self.Get();
    if (!me) return;
    if (signedIn)
      me->DisconnectAccount();
    else
      me->OpenAuthenticationPopup();
  });
}

void PhoneAuthenticateButton::OpenAuthenticationPopup() {
  auto& container = OnlineServices::PhoneAuthenticationContainer();
  if (!container) return;
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup<AuthenticationPopup>(
      AuthenticationPopup::kPopupKey);
  if (!popup) return;
  popup->Setup(_accountStateView.Get());
  // The flow finds the popup through this reference; without it, toasts and the code step would
  // not reach the screen.
  container->AuthenticationPopup = popup;
}

void PhoneAuthenticateButton::DisconnectAccount() {
  auto& container = OnlineServices::PhoneAuthenticationContainer();
  if (container) container->AuthenticationLogic->DisconnectAccount();
}

void PhoneAuthenticateButton::OnDisconnect() {
  AuthenticationLogic::LogOut();
}

}  // namespace online
