#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core_game/powerups/powerup_type.h"
#include "foundation/popups/base_popup_controller.h"
#include "foundation/utils/notification.h"

namespace engine {
class Button;
class RawImage;
class Text;
class Texture;
}  // namespace engine

namespace core_game {

struct PowerupPurchaseConfig;

// The offer of a pack of one powerup for coins (key "PowerupPurchasePopup"), made when its button is
// pressed with none in stock. Too few coins lead to the in-level shop, after which the same offer
// comes back with the same continuation.
//
// It acts once: the first purchase, shop press or close ends it and later presses, made while it
// plays its exit, are ignored, so a quick second tap never buys twice.
class PowerupPurchasePopup : public foundation::BasePopupController {
 public:
  static constexpr const char* kConfigKey = "PowerupPurchaseConfig";
  static constexpr const char* kShopEntranceType = "PowerupBtn";
  static constexpr int kPackSize = 3;

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> detailText;
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::RawImage> powerupImage;
  engine::Ref<engine::Button> purchaseButton;
  engine::Ref<engine::Button> shopButton;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void Setup(std::function<void()> onPurchaseSucceeded);
  // Fills the popup for one powerup. A type the configuration has no model for is designer data
  // missing: logged, and the popup closes without offering anything.
  void ShowPowerupPurchaseOffer(PowerupType powerupType);

  PowerupType Type() const { return _type; }
  int Cost() const { return _cost; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetCoinUi();
  void Purchase();
  void OpenShop();
  void Refuse();
  // Ends the popup's one action; false when it has already had it.
  bool Act();

  PowerupType _type = PowerupType::CacheFromBarPowerup;
  std::shared_ptr<PowerupPurchaseConfig> _config;
  std::shared_ptr<engine::Texture> _texture;
  int _cost = 0;
  std::function<void()> _onPurchaseSuccess;
  foundation::Subscription _coinSubscription;
  bool _hasOffer = false;
  bool _hasActed = false;
};

}  // namespace core_game
