#include "home/counters/player_home_data_updater.h"

#include "app/composition/main_menu_container.h"
#include "home/counters/coin_count_up.h"

namespace home {

void PlayerHomeDataUpdater::Awake() {
  foundation::MainMenuContainer::PlayerHomeDataUpdater() = this;
}

void PlayerHomeDataUpdater::OnDestroy() {
  auto& field = foundation::MainMenuContainer::PlayerHomeDataUpdater();
  if (field.Get() == this) field = {};
}

engine::Task<> PlayerHomeDataUpdater::UpdateCoinWithAnimation(int claimedCoin) {
  if (_busy) co_return;
  _busy = true;
  co_await CountCoinsUp(coinText, claimedCoin);
  _busy = false;
}

}  // namespace home
