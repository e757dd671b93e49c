#include "home/counters/in_shop_player_data_updater.h"

#include "home/counters/coin_count_up.h"
#include "home/services/home_services.h"

namespace home {

void InShopPlayerDataUpdater::Awake() {
  HomeServices::InShopPlayerDataUpdater() = this;
}

void InShopPlayerDataUpdater::OnDestroy() {
  auto& field = HomeServices::InShopPlayerDataUpdater();
  if (field.Get() == this) field = {};
}

engine::Task<> InShopPlayerDataUpdater::UpdateCoins(int claimedCoin) {
  if (_busy) co_return;
  _busy = true;
  co_await CountCoinsUp(coinText, claimedCoin);
  _busy = false;
}

}  // namespace home
