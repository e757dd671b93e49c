/*
 * Puts the day's offer panels on the shop page and keeps a coin label up to date. The offer
 * handler loads its config in Awake and uses it once in Start, so a failed load leaves the panel
 * empty. The coin label draws itself once and then redraws on each coin event until it is
 * destroyed.
 */
#include "home/shop/daily_offer_handler.h"

#include <ctime>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace home {
namespace {

std::function<int()>& WeekdaySource() {
  static std::function<int()> source;
  return source;
}

// tm_wday counts from Sunday 0, the same numbering as the config's keys: on a Friday this returns
// 5 and picks the entry with Key 5.
int LocalWeekday() {
  if (WeekdaySource()) return WeekdaySource()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_wday;
}

}  // namespace

void DailyOfferHandler::SetWeekdaySource(std::function<int()> weekday) {
  WeekdaySource() = std::move(weekday);
}

void DailyOfferHandler::Awake() {
  try {
    _config = engine::World::Current().assets().Load<DailyOfferConfig>(DailyOfferConfig::Key);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("DailyOfferHandler: ") + e.what());
  }
}

void DailyOfferHandler::Start() {
  engine::RectTransform* panel = dailyOfferPanel.Get();
  if (!_config || !panel) return;
  auto it = _config->DailyOffers.find(LocalWeekday());
  // A weekday without an entry is allowed and shows no offers.
  if (it == _config->DailyOffers.end()) return;
  auto& assets = engine::World::Current().assets();
  for (const std::string& key : it->second)
    engine::Instantiate(assets.GetTemplate(key), &panel->gameObject());
}

void ShopMenuUiHandler::Awake() {
  auto& data = *foundation::FoundationServices::DataManager();
  data.Initialize();
  Refresh();
  // The callback captures this, so OnDestroy has to drop the subscription.
  _onCoin = data.OnAfterPlayerCoinSet.Subscribe([this] { Refresh(); });
}

void ShopMenuUiHandler::OnDestroy() {
  _onCoin = {};
}

void ShopMenuUiHandler::Refresh() {
  if (engine::Text* text = coin.Get())
    text->text = foundation::LocalizationUtils::ToPersianNumbers(
        std::to_string(foundation::FoundationServices::DataManager()->PlayerCoin()));
}

}  // namespace home
