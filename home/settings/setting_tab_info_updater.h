#pragma once
#include <string>

#include "online/phone_auth/account_state_view.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace online {
class PhoneAuthenticateButton;
}

namespace home {

// The settings page's information: the player's public id and the application's version, the copy
// and support buttons, and the account button, which it refreshes after the account changes.
class SettingTabInfoUpdater : public online::AccountStateView {
 public:
  static constexpr const char* IdPrefix = "Uid : ";
  static constexpr const char* VersionPrefix = "App Version : ";

  engine::Ref<engine::Text> uniqueId;
  engine::Ref<engine::Text> version;
  engine::Ref<engine::Button> supportButton;
  std::string supportUrl;
  engine::Ref<engine::CanvasGroup> referralNotification;
  engine::Ref<engine::Button> copyDeviceInfoButton;
  engine::Ref<engine::Button> giftCodeButton;
  engine::Ref<online::PhoneAuthenticateButton> phoneAuthenticateButton;

  // The labels, then every account button beneath the page; callable at any time while the page lives.
  void UpdateUi() override;
  void ShowPlayerData();
  // Copies the id label's whole text, its prefix included.
  void CopyDeviceInfo();
  void OpenWebsite(const std::string& url);
  void SetNotificationState(bool state);

 protected:
  void Awake() override;
};

}  // namespace home
