#pragma once
#include <memory>

#include "online/phone_auth/authentication_logic.h"
#include "online/phone_auth/authentication_popup.h"
#include "platform/engine/object.h"

namespace online {

// The phone-account flow of one main menu, and the account popup it last opened. The flow finds the
// popup only here, so a flow outliving its popup updates nothing.
class PhoneAuthenticationContainer {
 public:
  PhoneAuthenticationContainer() : AuthenticationLogic(std::make_shared<online::AuthenticationLogic>()) {}
  PhoneAuthenticationContainer(const PhoneAuthenticationContainer&) = delete;
  PhoneAuthenticationContainer& operator=(const PhoneAuthenticationContainer&) = delete;

  std::shared_ptr<online::AuthenticationLogic> AuthenticationLogic;
  engine::Ref<online::AuthenticationPopup> AuthenticationPopup;
};

}  // namespace online
