/*
 * Shows the special offer: a HUD icon opens the popup, the popup builds an item view for each
 * entry of the active config, and a successful purchase closes it. The popup and the purchase
 * button each look up the active config in their own Awake, so neither depends on the other having
 * woken first.
 */
#include "live_ops/special_offer/special_offer_popup.h"

#include <string>

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "live_ops/events/event_kit.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace live_ops {

void SpecialOfferHUDIcon::Awake() {
  if (engine::Button* b = openPopupButton.Get()) b->onClick.AddListener([this] { ShowPopup(); });
}

void SpecialOfferHUDIcon::ShowPopup() {
  // One popup at a time for each icon: taps are ignored until the opened one is gone and the
  // reference reads null.
  if (_opened.Get()) return;
  _opened = foundation::FoundationServices::PopupManager()->ShowPopup<SpecialOfferPopup>(kPopupKey);
}

void SpecialOfferItem::Setup(const SpecialRewardItemModel& item, const foundation::ClaimRewardModel& reward) {
  engine::Assets& assets = engine::World::Current().assets();
  if (engine::Image* icon = iconImage.Get()) icon->sprite = assets.Load<engine::Sprite>(item.icon);
  if (engine::Image* ribbon = ribbonImage.Get()) ribbon->sprite = assets.Load<engine::Sprite>(item.ribbon);
  if (engine::Text* count = countText.Get())
    count->text = "x" + foundation::LocalizationUtils::ToPersianNumbers(std::to_string(reward.value));
  ResizeIcon(item.isSpecial);
}

void SpecialOfferItem::ResizeIcon(bool isSpecial) {
  const float scale = isSpecial ? kSpecialScale : 1.f;
  transform().localScale = {scale, scale, scale};
}

void SpecialOfferPurchaseButton::Awake() {
  // Fetched before the base Awake, so that _config is already set while that runs.
  _config = ActiveEventConfig<SpecialOfferConfig>();
  payment::PurchaseButton::Awake();
}

void SpecialOfferPopup::Awake() {
  for (const engine::Ref<engine::Button>& close : closeButtons)
    if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { Close(); });
  // The configuration in force, which remote configuration may have changed, not the built-in asset.
  _specialOfferConfig = ActiveEventConfig<SpecialOfferConfig>();
  if (!_specialOfferConfig) {
    engine::Debug::LogError("SpecialOfferPopup: the special offer is not active");
    Close();
    return;
  }
  // The button holds this callback, so it keeps a Ref to the popup and does nothing if the popup
  // has gone by the time the purchase succeeds.
  if (SpecialOfferPurchaseButton* button = purchaseButton.Get())
    button->OnPurchaseSuccessAction = [self = engine::Ref<SpecialOfferPopup>(this)] {
      if (SpecialOfferPopup* popup = self.Get()) popup->Close();
    };
  SetupPurchaseRewards();
}

void SpecialOfferPopup::SetupPurchaseRewards() {
  for (const auto& [item, reward] : _specialOfferConfig->PurchaseReward()) {
    engine::RectTransform* holder = (item.isSpecial ? specialRewardHolder : normalRewardHolder).Get();
    // An item whose holder isn't set is left out, and the others still appear.
    if (!holder) continue;
    engine::GameObject* made = engine::Instantiate(kItemTemplate, &holder->gameObject());
    if (SpecialOfferItem* view = made ? made->GetComponent<SpecialOfferItem>() : nullptr)
      view->Setup(item, reward);
  }
}

}  // namespace live_ops
