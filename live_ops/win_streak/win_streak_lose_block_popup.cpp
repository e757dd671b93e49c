/*
 * Offers a way back into a lost level for coins or a rewarded video, with the shop as a third way
 * out and the lose popup on refusal. Two flags steer it: one is set while a video runs, the other
 * once a choice is final, and each action tests them first, so that a quick second tap can't pay,
 * revive or open the next popup twice. A failed video is not final and leaves the offers open.
 */
#include "live_ops/win_streak/win_streak_lose_block_popup.h"

#include <string>

#include "core_game/level_flow/level_manager.h"
#include "core_game/model/game_config.h"
#include "core_game/popups/ad_outcome_messages.h"
#include "core_game/popups/return_to_game_popup.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "live_ops/win_streak/win_streak_token_generator.h"
#include "online/ads/adv_player.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

using core_game::CoreGameServices;
using foundation::FoundationServices;

namespace {

// Read afresh on each call, for the label as well as for the charge; 0 without a game config.
int Cost() {
  std::shared_ptr<core_game::GameConfig> config = CoreGameServices::GameConfig();
  return config ? config->ReturnToGameCost : 0;
}
int Level() {
  return FoundationServices::DataManager()->PlayerScore();
}

}  // namespace

void WinStreakLoseBlockPopup::Awake() {
  // With no inner start stored, the lose popup takes over at once, before a listener or the coin
  // subscription is set up.
  if (!foundation::PrefManager::HasData(WinStreakTokenGenerator::InnerStartToken())) {
    CloseLockPopup();
    return;
  }
  if (auto* t = costText.Get())
    t->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(Cost()));
  SetCoinUi();
  // Keeps the shown balance current while the popup is open, whatever changes the coins.
  _coinSubscription =
      FoundationServices::DataManager()->OnAfterPlayerCoinSet.Subscribe([this] { SetCoinUi(); });
  if (auto* b = shopButton.Get()) b->onClick.AddListener([this] { OpenShopPopup(); });
  if (auto* b = purchaseButton.Get()) b->onClick.AddListener([this] { DoPurchaseCheck(); });
  if (auto* b = adButton.Get()) b->onClick.AddListener([this] { DoAdPass(); });
  for (const engine::Ref<engine::Button>& ref : closeButtons)
    if (auto* b = ref.Get()) b->onClick.AddListener([this] { CloseLockPopup(); });
  CheckForAdReturnPossibility();
}

void WinStreakLoseBlockPopup::OnDestroy() {
  // The subscribed lambda holds a bare this, so it must be gone before the object is.
  _coinSubscription.Unsubscribe();
}

void WinStreakLoseBlockPopup::SetCoinUi() {
  if (auto* t = coinText.Get())
    t->text = foundation::LocalizationUtils::ToPersianNumbers(
        std::to_string(FoundationServices::DataManager()->PlayerCoin()));
}

// With a revive left, the video button stands at x = 200 and the coin button at -200; with none,
// the video button is hidden and the coin button moves to the middle at 0. The heights stay as
// laid out.
void WinStreakLoseBlockPopup::CheckForAdReturnPossibility() {
  const bool videoLeft =
      CoreGameServices::LevelManager() && CoreGameServices::LevelManager()->CachedNumberOfRevives > 0;
  if (auto* b = adButton.Get()) {
    b->gameObject().SetActive(videoLeft);
    if (videoLeft) b->transform().SetLocalPosition({kAdButtonX, b->transform().localPosition().y});
  }
  if (auto* b = purchaseButton.Get())
    b->transform().SetLocalPosition({videoLeft ? -kAdButtonX : 0, b->transform().localPosition().y});
}

void WinStreakLoseBlockPopup::CloseLockPopup() {
  // Refused during a video, because its reward still needs this popup to carry out the revive.
  if (_isTryToPlayAd || _hasActed) return;
  _hasActed = true;
  Close();
  FoundationServices::PopupManager()->ShowPopup("LosePopup");
}

// The shop comes first; then the level mode's own revive offer, with its lose check, revive and
// analytics, through the lose sequence's return.
void WinStreakLoseBlockPopup::OpenShopPopup() {
  if (!CanAct()) return;
  _hasActed = true;
  FoundationServices::PopupManager()->ShowPopup("ShopPopup");
  OnContinue.Invoke();
  Close();
}

void WinStreakLoseBlockPopup::DoPurchaseCheck() {
  if (!CanAct()) return;
  foundation::DataManager& data = *FoundationServices::DataManager();
  // The shop path tests CanAct itself, so _hasActed must still be unset here; setting it earlier
  // would turn the call into a no-op. A balance equal to the cost is enough.
  if (data.PlayerCoin() < Cost()) {
    OpenShopPopup();
    return;
  }
  // Set before the coins are taken, so that nothing triggered by the change can charge a second
  // time.
  _hasActed = true;
  data.SetPlayerCoin(data.PlayerCoin() - Cost());
  core_game::ReturnToGamePopup::ReturnToGame();
  online::SendToGameAnalyticsAndFirebase("Lvl_CoinRevive_" + std::to_string(Level()));
  Close();
}

void WinStreakLoseBlockPopup::DoAdPass() {
  if (!CanAct()) return;
  // Set before the video is requested: a callback that comes at once must find it set and clear
  // it, or the buttons would stay blocked.
  _isTryToPlayAd = true;
  online::SendToGameAnalyticsAndFirebase("Lvl_AdRevive_" + std::to_string(Level()));
  _miniLoading = core_game::CreateMiniLoading();
  // The video may end after the popup is gone, so the callbacks ask this reference again instead
  // of using a bare this.
  engine::Ref<WinStreakLoseBlockPopup> self = this;
  online::AdvPlayer::PlayRewardedVideo(
      [self] {
        if (auto* popup = self.Get()) popup->OnAdvRewarded();
      },
      [self] {
        if (auto* popup = self.Get()) popup->OnAdvFailed(core_game::kAdClosedText);
      },
      [self] {
        if (auto* popup = self.Get()) popup->OnAdvFailed(core_game::kAdFailedText);
      });
}

void WinStreakLoseBlockPopup::OnAdvRewarded() {
  core_game::DestroyMiniLoading(_miniLoading);
  _isTryToPlayAd = false;
  if (_hasActed) return;
  _hasActed = true;
  core_game::ReturnToGamePopup::ReturnToGame();
  Close();
  // The event name groups levels by fifty: level 49 gives 1, level 50 gives 2 and level 120 gives
  // 120 / 50 + 1 = 3.
  online::SendToGameAnalyticsAndFirebase("AD_Revive_success_" + std::to_string(Level() / 50 + 1));
  // A revive is used up by a reward alone; a closed or failed video costs none.
  if (auto level = CoreGameServices::LevelManager(); level && level->CachedNumberOfRevives > 0)
    --level->CachedNumberOfRevives;
}

void WinStreakLoseBlockPopup::OnAdvFailed(const char* text) {
  core_game::DestroyMiniLoading(_miniLoading);
  if (!_hasActed) core_game::ShowAdMessageOver(gameObject(), text);
  // _hasActed stays unset, so the player can try the video again or choose another offer.
  _isTryToPlayAd = false;
}

}  // namespace live_ops
