/*
 * Sells a pack of one powerup for coins. Setup stores the continuation and
 * ShowPowerupPurchaseOffer fills in the price, texts and picture; until an offer has been filled
 * in, purchase and shop presses do nothing, while closing still works. Purchase, shop and close
 * share one flag, so whichever comes first decides. Going to the shop leaves a callback on the
 * shop popup that opens a fresh offer with the same powerup and continuation.
 */
#include "core_game/popups/powerup_purchase_popup.h"

#include <string>

#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/powerups/powerup_purchase_config.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace core_game {

using foundation::FoundationServices;
namespace {

using level_mode_steps::Data;

std::string PersianNumber(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}

// ShufflePowerup has a stock of its own even though the core game never uses it.
void AddToStock(foundation::DataManager& data, PowerupType type, int amount) {
  switch (type) {
    case PowerupType::CacheFromBarPowerup:
      data.SetPlayerCacheFromBarPowerup(data.PlayerCacheFromBarPowerup() + amount);
      break;
    case PowerupType::CacheFromGamePowerup:
      data.SetPlayerCacheFromGamePowerup(data.PlayerCacheFromGamePowerup() + amount);
      break;
    case PowerupType::MagnetPowerup:
      data.SetPlayerMagnetPowerup(data.PlayerMagnetPowerup() + amount);
      break;
    case PowerupType::ShufflePowerup:
      data.SetPlayerShufflePowerup(data.PlayerShufflePowerup() + amount);
      break;
    case PowerupType::PlusOnePowerup:
      data.SetPlayerPlusOnePowerup(data.PlayerPlusOnePowerup() + amount);
      break;
  }
}

}  // namespace

void PowerupPurchasePopup::Setup(std::function<void()> onPurchaseSucceeded) {
  _onPurchaseSuccess = std::move(onPurchaseSucceeded);
}

void PowerupPurchasePopup::Awake() {
  if (auto* b = purchaseButton.Get()) b->onClick.AddListener([this] { Purchase(); });
  if (auto* b = shopButton.Get()) b->onClick.AddListener([this] { OpenShop(); });
  for (auto& close : closeButtons)
    if (auto* b = close.Get()) b->onClick.AddListener([this] { Refuse(); });
}

void PowerupPurchasePopup::ShowPowerupPurchaseOffer(PowerupType powerupType) {
  _type = powerupType;
  engine::Assets& assets = engine::World::Current().assets();
  // Loaded on the first offer and kept for later ones; OnDestroy releases it.
  if (!_config) _config = assets.Load<PowerupPurchaseConfig>(kConfigKey);
  auto model = _config->PowerupPurchaseModels.find(powerupType);
  if (model == _config->PowerupPurchaseModels.end()) {
    engine::Debug::LogError(std::string(kConfigKey) + " has no model for " +
                            std::string(foundation::EnumUtils<PowerupType>::NameOf(powerupType)));
    // Uses up the popup's action, so presses and Escape are ignored while it closes.
    _hasActed = true;
    Close();
    return;
  }
  // A repeated call replaces the picture, so the earlier texture is released first to keep one
  // Release for each Load.
  if (_texture) assets.Release(_texture);
  _texture = assets.Load<engine::Texture>(model->second.iconKey);
  if (engine::RawImage* image = powerupImage.Get()) {
    image->texture = _texture;
    image->SetNativeSize();
  }
  _cost = model->second.Price;
  SetText(titleText, model->second.Title);
  SetText(detailText, model->second.Description);
  SetText(costText, PersianNumber(_cost));
  SetCoinUi();
  // A second offer in the same popup keeps the existing subscription, so the coin text is not
  // refreshed twice per change.
  if (!_coinSubscription.active())
    _coinSubscription = Data().OnAfterPlayerCoinSet.Subscribe([this] { SetCoinUi(); });
  // Set last, once price and type are in place, because Purchase and OpenShop rely on both.
  _hasOffer = true;
}

void PowerupPurchasePopup::SetCoinUi() {
  SetText(coinText, PersianNumber(Data().PlayerCoin()));
}

bool PowerupPurchasePopup::Act() {
  if (_hasActed) return false;
  _hasActed = true;
  return true;
}

void PowerupPurchasePopup::Purchase() {
  // Tests the flag without setting it: the path with too few coins hands over to OpenShop, whose
  // own Act call would fail if the action were already used up.
  if (_hasActed || !_hasOffer) return;
  foundation::DataManager& data = Data();
  // A balance equal to the price is enough: at a price of 100, 100 coins buy the pack and leave 0,
  // while 99 lead to the shop.
  if (data.PlayerCoin() < _cost) {
    OpenShop();
    return;
  }
  Act();
  {
    // The braces bound the transaction's lifetime: it covers both the coin and the stock change
    // and ends before the sound and the continuation run. At a price of 100, 250 coins become 150
    // and a stock of 0 becomes 3.
    foundation::PrefManager::Transaction purchase;
    data.SetPlayerCoin(data.PlayerCoin() - _cost);
    AddToStock(data, _type, kPackSize);
  }
  level_mode_steps::PlaySound(foundation::SoundType::CoinSfx);
  // Runs after the stock has been raised, so the continuation already finds the new pack there.
  if (_onPurchaseSuccess) _onPurchaseSuccess();
  Close();
}

void PowerupPurchasePopup::OpenShop() {
  if (!_hasOffer || !Act()) return;
  foundation::PrefManager::SaveString("Shop_Entrnace_Type", kShopEntranceType);
  if (auto* shop = FoundationServices::PopupManager()->ShowPopup("ShopPopup")) {
    // Captures copies instead of this, because this popup closes right away and may be gone when
    // the shop closes.
    shop->OnClose = [type = _type, onPurchaseSuccess = _onPurchaseSuccess] {
      auto* again =
          FoundationServices::PopupManager()->ShowPopup<PowerupPurchasePopup>("PowerupPurchasePopup");
      if (!again) return;
      again->Setup(onPurchaseSuccess);
      again->ShowPowerupPurchaseOffer(type);
    };
  }
  Close();
}

void PowerupPurchasePopup::Refuse() {
  if (!Act()) return;
  Close();
}

void PowerupPurchasePopup::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Refuse();
}

void PowerupPurchasePopup::OnDestroy() {
  // The listener captures this, so it must not outlive the popup.
  _coinSubscription.Unsubscribe();
  engine::Assets& assets = engine::World::Current().assets();
  if (_texture) assets.Release(_texture);
  if (_config) assets.Release(_config);
}

}  // namespace core_game
