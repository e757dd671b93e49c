#pragma once
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace online {

class AccountStateView;

// The settings tab's account button: connect (opens the phone popup) for a guest, sign out for a
// phone-verified player.
class PhoneAuthenticateButton : public engine::Component {
 public:
  static constexpr const char* kConnectTitle = "اتصال به حساب";
  static constexpr const char* kSignOutTitle = "خروج از حساب";

  engine::Ref<engine::Button> button;
  std::shared_ptr<engine::Sprite> activeSprite;
  std::shared_ptr<engine::Sprite> deActiveSprite;
  engine::Ref<engine::Text> buttonTitle;

  void Initialize(AccountStateView* accountStateView);
  // Shows the state the flag says and makes a click run exactly that state's action.
  void UpdateUi();
  void OpenAuthenticationPopup();
  void DisconnectAccount();
  void OnDisconnect();

 private:
  engine::Ref<AccountStateView> _accountStateView;
};

}  // namespace online
