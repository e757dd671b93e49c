#pragma once

namespace online {

// Phone-number account linking. Minimal for now: made by MainMenuContainer with each main-menu scene; links
// nothing yet.
class PhoneAuthenticationContainer {
 public:
  PhoneAuthenticationContainer() = default;
  PhoneAuthenticationContainer(const PhoneAuthenticationContainer&) = delete;
  PhoneAuthenticationContainer& operator=(const PhoneAuthenticationContainer&) = delete;
};

}  // namespace online
