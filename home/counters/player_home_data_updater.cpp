#include "home/counters/player_home_data_updater.h"

#include "home/counters/coin_count_up.h"
#include "home/services/home_services.h"

namespace home {

void PlayerHomeDataUpdater::Awake() {
  HomeServices::PlayerHomeDataUpdater() = this;
}

void PlayerHomeDataUpdater::OnDestroy() {
  auto& field = HomeServices::PlayerHomeDataUpdater();
  if (field.Get() == this) field = {};
}

engine::Task<> PlayerHomeDataUpdater::UpdateCoinWithAnimation(int claimedCoin) {
  if (_busy) co_return;
  _busy = true;
  co_await CountCoinsUp(coinText, claimedCoin);
  _busy = false;
}

}  // namespace home
