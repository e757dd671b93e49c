/*
 * Offers to carry on a lost game for coins or for a rewarded video. Awake shows the price and
 * balance and lays out the buttons, while Setup supplies the callbacks for refusal, video start,
 * purchase and finished video. Both ways of reviving go through ReturnToGame, which takes up to
 * three tiles out of the bar. Player actions first ask CanAct, and _hasActed records that the
 * popup's outcome is settled. A visit to the shop closes this popup and opens a new one with the
 * same callbacks.
 */
#include "core_game/popups/return_to_game_popup.h"

#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "core_game/level_flow/level_manager.h"
#include "core_game/level_modes/level_analytics.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/model/game_config.h"
#include "core_game/popups/ad_outcome_messages.h"
#include "core_game/powerups/powerup_manager.h"
#include "core_game/services/core_game_services.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "online/ads/adv_player.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace core_game {

using foundation::FoundationServices;

using level_mode_steps::Data;

namespace {

int ReturnToGameCost() {
  return CoreGameServices::GameConfig()->ReturnToGameCost;
}

}  // namespace

void ReturnToGamePopup::Setup(std::function<void()> onLoseCheck, std::function<void()> onAdPass,
                              std::function<void()> onDoPurchaseCheck, std::function<void()> onAdvComplete) {
  _onLoseCheck = std::move(onLoseCheck);
  _onAdPass = std::move(onAdPass);
  _onDoPurchaseCheck = std::move(onDoPurchaseCheck);
  _onAdvComplete = std::move(onAdvComplete);
}

void ReturnToGamePopup::Awake() {
  if (auto* t = costText.Get())
    t->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(ReturnToGameCost()));
  SetCoinUi();
  _coinSubscription = Data().OnAfterPlayerCoinSet.Subscribe([this] { SetCoinUi(); });
  if (auto* b = shopButton.Get()) b->onClick.AddListener([this] { OpenShop(); });
  if (auto* b = purchaseButton.Get()) b->onClick.AddListener([this] { PurchaseRevive(); });
  if (auto* b = adButton.Get()) b->onClick.AddListener([this] { PlayRewardedVideo(); });
  for (auto& close : closeButtons)
    if (auto* b = close.Get()) b->onClick.AddListener([this] { Refuse(); });

  // The video revives left decide the layout. With some left, the ad button stands at kAdButtonX
  // and the purchase button mirrors it at -kAdButtonX; with none, the ad button is hidden and the
  // purchase button moves to x = 0. Both keep their built height.
  const bool videoLeft = CoreGameServices::LevelManager()->CachedNumberOfRevives > 0;
  if (auto* b = adButton.Get()) {
    b->gameObject().SetActive(videoLeft);
    if (videoLeft) {
      const engine::Vec2 p = b->transform().localPosition();
      b->transform().SetLocalPosition({kAdButtonX, p.y});
    }
  }
  if (auto* b = purchaseButton.Get()) {
    const engine::Vec2 p = b->transform().localPosition();
    b->transform().SetLocalPosition({videoLeft ? -kAdButtonX : 0, p.y});
  }
}

void ReturnToGamePopup::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Refuse();
}

void ReturnToGamePopup::OnDestroy() {
  // The subscription's callback captures this, so it has to end with the popup.
  _coinSubscription.Unsubscribe();
}

void ReturnToGamePopup::SetCoinUi() {
  if (auto* t = coinText.Get())
    t->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(Data().PlayerCoin()));
}

void ReturnToGamePopup::Refuse() {
  if (!CanAct()) return;
  // Set before closing and before the callback, so the outcome is already settled when the lose
  // check runs.
  _hasActed = true;
  Close();
  if (_onLoseCheck) _onLoseCheck();
}

void ReturnToGamePopup::PurchaseRevive() {
  if (!CanAct()) return;
  foundation::DataManager& data = Data();
  // Read once, so the amount compared with the balance is the amount charged: at a cost of 100, a
  // player with 100 coins ends at 0 and one with 99 goes to the shop.
  const int cost = ReturnToGameCost();
  if (data.PlayerCoin() < cost) {
    // _hasActed is still untouched here, because OpenShop makes its own CanAct check and sets the
    // flag itself.
    OpenShop();
    return;
  }
  _hasActed = true;
  data.SetPlayerCoin(data.PlayerCoin() - cost);
  // The tiles leave the bar before the purchase callback runs, so the callback finds the bar
  // already relieved.
  ReturnToGame();
  if (_onDoPurchaseCheck) _onDoPurchaseCheck();
  Close();
}

void ReturnToGamePopup::OpenShop() {
  if (!CanAct()) return;
  _hasActed = true;
  auto& popups = *FoundationServices::PopupManager();
  if (auto* shop = popups.ShowPopup("ShopPopup")) {
    // The offer comes back after the shop with the same callbacks; it is not a further offer.
    shop->OnClose = [onLoseCheck = _onLoseCheck, onAdPass = _onAdPass, onDoPurchaseCheck = _onDoPurchaseCheck,
                     onAdvComplete = _onAdvComplete] {
      if (auto* again = FoundationServices::PopupManager()->ShowPopup<ReturnToGamePopup>("ReturnToGamePopup"))
        again->Setup(onLoseCheck, onAdPass, onDoPurchaseCheck, onAdvComplete);
    };
  }
  Close();
}

void ReturnToGamePopup::PlayRewardedVideo() {
  if (!CanAct()) return;
  // Marks a video as under way. OnAdvFailed clears it and leaves _hasActed alone, so a failed or
  // unfinished video does not settle the popup's outcome.
  _isTryToPlayAd = true;
  if (_onAdPass) _onAdPass();
  _miniLoading = CreateMiniLoading();
  // The player's answer can come after the popup has been destroyed; the lambdas then get null
  // from the reference and drop the result.
  engine::Ref<ReturnToGamePopup> self = this;
  online::AdvPlayer::PlayRewardedVideo(
      [self] {
        if (ReturnToGamePopup* popup = self.Get()) popup->OnAdvComplete();
      },
      [self] {
        if (ReturnToGamePopup* popup = self.Get()) popup->OnAdvFailed(kAdClosedText);
      },
      [self] {
        if (ReturnToGamePopup* popup = self.Get()) popup->OnAdvFailed(kAdFailedText);
      });
}

void ReturnToGamePopup::OnAdvComplete() {
  // Comes before the _hasActed test, so the overlay goes away even when the result arrives too
  // late to count.
  DestroyMiniLoading(_miniLoading);
  if (_hasActed) return;
  _hasActed = true;
  ReturnToGame();
  Close();
  if (_onAdvComplete) _onAdvComplete();
  auto& level = *CoreGameServices::LevelManager();
  // A finished video uses up one revive, whereas PurchaseRevive leaves the count alone. When it
  // falls from 1 to 0, the next popup's Awake hides the ad button.
  if (level.CachedNumberOfRevives > 0) --level.CachedNumberOfRevives;
  _isTryToPlayAd = false;
}

void ReturnToGamePopup::OnAdvFailed(const char* text) {
  DestroyMiniLoading(_miniLoading);
  // A popup that has already acted is on its way out, so it is not hidden behind a message that
  // would bring it back.
  if (!_hasActed) ShowAdMessageOver(gameObject(), text);
  _isTryToPlayAd = false;
}

void ReturnToGamePopup::ReturnToGame() {
  auto bar = CoreGameServices::TileBarManager();
  auto powerups = CoreGameServices::PowerupManager();
  // Tiles are taken one at a time from the end of the bar and handed to the powerup manager for
  // caching. A reference that resolves to no tile is skipped, so fewer than three may move.
  for (int i = 0; i < 3 && bar; ++i) {
    engine::Ref<TileHandler> tile = bar->RemoveLastTileOutOfBar();
    TileHandler* handler = tile.Get();
    if (handler && powerups) powerups->CacheLastTileFromBarPowerup(*handler);
  }
  level_mode_steps::PlaySound(foundation::SoundType::CoinSfx);
}

}  // namespace core_game
