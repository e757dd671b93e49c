#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/rewards/claim_reward_model.h"
#include "home/payment/purchase_button.h"
#include "live_ops/special_offer/special_offer_config.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

class SpecialOfferPopup;

// The offer's button on the home screen.
class SpecialOfferHUDIcon : public engine::Component {
 public:
  static constexpr const char* kPopupKey = "SpecialOfferPopup";

  engine::Ref<engine::Button> openPopupButton;

  void ShowPopup();

 protected:
  void Awake() override;

 private:
  // The popup a tap opened, so that a second tap before it has gone opens no second one.
  engine::Ref<SpecialOfferPopup> _opened;
};

// One item of the offer: its picture, its ribbon and its count.
class SpecialOfferItem : public engine::Component {
 public:
  static constexpr float kSpecialScale = 1.2f;

  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Image> ribbonImage;
  engine::Ref<engine::Text> countText;

  void Setup(const SpecialRewardItemModel& item, const foundation::ClaimRewardModel& reward);
  void ResizeIcon(bool isSpecial);
};

// The offer's purchase button: the payment package's button for the offer's product, bought through
// the scene's shop purchase flow.
class SpecialOfferPurchaseButton : public payment::PurchaseButton {
 public:
  std::function<void()> OnPurchaseSuccessAction;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<SpecialOfferConfig> _config;
};

// The offer's popup (key "SpecialOfferPopup"): the special items apart from the normal ones, and the
// purchase button. It stays open after a purchase.
class SpecialOfferPopup : public foundation::BasePopupController {
 public:
  static constexpr const char* kItemTemplate = "SpecialOfferRewardItem";

  engine::Ref<engine::RectTransform> specialRewardHolder;
  engine::Ref<engine::RectTransform> normalRewardHolder;
  engine::Ref<SpecialOfferPurchaseButton> purchaseButton;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void SetupPurchaseRewards();

 protected:
  void Awake() override;

 private:
  std::shared_ptr<SpecialOfferConfig> _specialOfferConfig;
};

}  // namespace live_ops
