#pragma once
#include <vector>

#include "foundation/utils/notification.h"
#include "live_ops/events/block_popups.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace live_ops {

// One more revive, for coins or a rewarded video, so that a lost level does not end the run; closing
// it leads to the ordinary lose popup.
class WinStreakLoseBlockPopup : public BaseLoseBlockPopup {
 public:
  static constexpr float kAdButtonX = 200;

  engine::Ref<engine::Text> costText;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Button> purchaseButton;
  engine::Ref<engine::Button> shopButton;
  engine::Ref<engine::Button> adButton;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void CloseLockPopup();
  void OpenShopPopup();
  void DoPurchaseCheck();
  void DoAdPass();
  bool IsTryToPlayAd() const { return _isTryToPlayAd; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetCoinUi();
  void CheckForAdReturnPossibility();
  void OnAdvRewarded();
  void OnAdvFailed(const char* text);
  // False while a video runs and once an offer has been taken or refused.
  bool CanAct() const { return !_isTryToPlayAd && !_hasActed; }

  bool _isTryToPlayAd = false;
  bool _hasActed = false;
  engine::Ref<engine::GameObject> _miniLoading;
  foundation::Subscription _coinSubscription;
};

}  // namespace live_ops
