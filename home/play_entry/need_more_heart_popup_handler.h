#pragma once
#include <memory>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/utils/notification.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace foundation {
struct HeartConfig;
}

namespace home {

// The need-more-hearts popup (key "NeedMoreHeartPopup"): a full refill for coins, or the shop page
// when the coins are short. It follows the heart count and closes itself once the hearts are full.
class NeedMoreHeartPopupHandler : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "NeedMoreHeartPopup";
  static constexpr const char* HeartEventName = "Popup_NeedMoreStar_Continue_Btn";

  engine::Ref<engine::Button> purchaseButton;
  engine::Ref<engine::Text> heartNumberText;
  engine::Ref<engine::Text> heartCostText;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void SetConfigData();
  void SetHeartCount();
  void SetButtons();
  void OnHeartChanged();
  void PurchaseFullHeart();
  void SendHeartEvent();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Once: a refill pressed twice, or a close during the exit animation, acts one time.
  void CloseOnce();
  std::shared_ptr<const foundation::HeartConfig> _config;
  foundation::Subscription _heartChanged;
  bool _closing = false;
};

}  // namespace home
