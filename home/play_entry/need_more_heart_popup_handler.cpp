/*
 * Sells a full set of hearts for coins and keeps the shown count current while the popup is open.
 * Waking fills in the texts, subscribes to heart changes and wires the buttons. The close buttons,
 * the escape key, full hearts and a purchase all share one closing flag, so the popup closes once.
 */
#include "home/play_entry/need_more_heart_popup_handler.h"

#include <string>

#include "foundation/hearts/heart_config.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/play_entry/core_game_entry.h"
#include "home/services/home_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace home {

using foundation::FoundationServices;

namespace {

std::string Persian(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

}  // namespace

void NeedMoreHeartPopupHandler::Awake() {
  SetConfigData();
  _heartChanged =
      FoundationServices::DataManager()->OnPlayerHeartChange.Subscribe([this] { OnHeartChanged(); });
  SetHeartCount();
  SetButtons();
}

void NeedMoreHeartPopupHandler::OnDestroy() {
  // The callback captures this, so it must not outlive the popup.
  _heartChanged.Unsubscribe();
}

void NeedMoreHeartPopupHandler::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) CloseOnce();
}

void NeedMoreHeartPopupHandler::SetConfigData() {
  try {
    // A failed load is only logged: the cost below comes from the heart manager, so its text is
    // still filled in.
    _config = engine::World::Current().assets().Load<foundation::HeartConfig>("HeartConfig");
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("NeedMoreHeartPopup: ") + e.what());
  }
  if (engine::Text* cost = heartCostText.Get())
    cost->text = Persian(FoundationServices::HeartManager()->HeartRefillCost());
}

void NeedMoreHeartPopupHandler::SetHeartCount() {
  if (engine::Text* count = heartNumberText.Get())
    count->text = Persian(FoundationServices::DataManager()->PlayerHeart());
}

void NeedMoreHeartPopupHandler::SetButtons() {
  for (auto& close : closeButtons)
    if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { CloseOnce(); });
  if (engine::Button* b = purchaseButton.Get()) b->onClick.AddListener([this] { PurchaseFullHeart(); });
}

void NeedMoreHeartPopupHandler::OnHeartChanged() {
  SetHeartCount();
  // A partial gain, say 2 of 5 hearts, only updates the number.
  if (FoundationServices::DataManager()->PlayerHeart() == FoundationServices::HeartManager()->MaxHeartCount())
    CloseOnce();
}

void NeedMoreHeartPopupHandler::PurchaseFullHeart() {
  if (_closing) return;
  foundation::DataManager& data = *FoundationServices::DataManager();
  foundation::HeartManager& hearts = *FoundationServices::HeartManager();
  const int cost = hearts.HeartRefillCost();
  // Exactly enough coins will do: with a cost of 900, 900 coins pay and 899 lead to the shop.
  if (data.PlayerCoin() < cost) {
    if (auto manager = HomeServices::MainMenuManager()) manager->SetMenuPage(MenuType::Shop, 0.3f);
  } else {
    // Closing first: the full hearts below would close it again from OnHeartChanged.
    _closing = true;
    // Coins and hearts are stored in one call, and the event goes out only if that succeeds. A
    // player with 1000 coins and a cost of 900 is left with 100.
    if (data.SetPlayerCoinAndHeart(data.PlayerCoin() - cost, hearts.MaxHeartCount()))
      SendHeartEvent();
    else
      engine::Debug::LogError("NeedMoreHeartPopup: the refill could not be stored; nothing was paid");
    // Close is called directly, since CloseOnce would return at once with the flag already set.
    Close();
    return;
  }
  // Reached only on the way to the shop.
  CloseOnce();
}

void NeedMoreHeartPopupHandler::SendHeartEvent() {
  CoreGameEntry::SendFirebaseEvent(HeartEventName,
                                   {online::PlayerKpiType::PersonalData, online::PlayerKpiType::MetaData,
                                    online::PlayerKpiType::InventoryData});
}

void NeedMoreHeartPopupHandler::CloseOnce() {
  if (_closing) return;
  _closing = true;
  Close();
}

}  // namespace home
