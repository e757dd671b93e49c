#pragma once
#include <functional>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/utils/notification.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace core_game {

// The revive offer after the tile bar filled up (key "ReturnToGamePopup"): a revive for coins or for
// a rewarded video takes the last three tiles out of the bar into the cache bar; refusing leads to the
// loss. Too few coins open the in-level shop, after which the offer comes back.
//
// Each of its actions runs once: the first refusal, coin revive or shop press closes the popup and
// the rest are ignored, as they are while a video attempt runs.
class ReturnToGamePopup : public foundation::BasePopupController {
 public:
  static constexpr float kAdButtonX = 200;

  engine::Ref<engine::Text> costText;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Button> purchaseButton;
  engine::Ref<engine::Button> shopButton;
  engine::Ref<engine::Button> adButton;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void Setup(std::function<void()> onLoseCheck, std::function<void()> onAdPass,
             std::function<void()> onDoPurchaseCheck, std::function<void()> onAdvComplete);

  // The revive: up to three tiles from the end of the bar into the cache bar, then the coin sound.
  static void ReturnToGame();

  bool IsTryToPlayAd() const { return _isTryToPlayAd; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetCoinUi();
  void Refuse();
  void PurchaseRevive();
  void OpenShop();
  void PlayRewardedVideo();
  void OnAdvComplete();
  void OnAdvFailed(const char* text);
  // False once an action has closed the popup or while a video runs.
  bool CanAct() const { return !_isTryToPlayAd && !_hasActed; }

  bool _isTryToPlayAd = false;
  bool _hasActed = false;
  engine::Ref<engine::GameObject> _miniLoading;
  std::function<void()> _onLoseCheck;
  std::function<void()> _onAdPass;
  std::function<void()> _onDoPurchaseCheck;
  std::function<void()> _onAdvComplete;
  foundation::Subscription _coinSubscription;
};

}  // namespace core_game
