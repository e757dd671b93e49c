#include "foundation/rewards/reward_updaters.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/clock/time_manager.h"
#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/player_data/data_manager.h"
#include "home/counters/in_shop_player_data_updater.h"
#include "home/counters/player_home_data_updater.h"
#include "platform/engine/task.h"

namespace foundation {
namespace {

DataManager& Data() {
  return *MainContainer::DataManager();
}

// The coins are the player's from this moment; the counter's animation only shows them arriving.
template <class Counter, class Show>
void CreditCoins(const engine::Ref<Counter>& counter, const char* which, int value, Show show) {
  Counter* c = counter.Get();
  if (!c) throw std::logic_error(std::string("no ") + which + " to credit the coins");
  DataManager& data = Data();
  data.SetPlayerCoin(data.PlayerCoin() + value);
  engine::Spawn(c, show(*c, value));
}

}  // namespace

void HomeCoinUpdater::UpdateReward(ClaimRewardModel& r) {
  CreditCoins(MainMenuContainer::PlayerHomeDataUpdater(), "home coin counter", r.value,
              [](home::PlayerHomeDataUpdater& c, int v) { return c.UpdateCoinWithAnimation(v); });
}

void ShopCoinUpdater::UpdateReward(ClaimRewardModel& r) {
  CreditCoins(MainMenuContainer::InShopPlayerDataUpdater(), "shop coin counter", r.value,
              [](home::InShopPlayerDataUpdater& c, int v) { return c.UpdateCoins(v); });
}

void CountedRewardUpdater::UpdateReward(ClaimRewardModel& r) {
  Add(Data(), r.value);
}

void TimedRewardUpdater::UpdateReward(ClaimRewardModel& r) {
  r.value = r.DurationSeconds();
  DataManager& data = Data();
  const int64_t now = MainContainer::TimeManager()->GetEpochTime();
  SetEnd(data, std::max(now, End(data)) + r.duration.GetTimeSpan().ticks);
}

#define KASHI_ADD(Name, Getter, Setter)   \
  void Name::Add(DataManager& d, int v) { \
    d.Setter(d.Getter() + v);             \
  }
KASHI_ADD(HomeCacheFromBarPowerUpUpdater, PlayerCacheFromBarPowerup, SetPlayerCacheFromBarPowerup)
KASHI_ADD(ShopCacheFromBarPowerUpUpdater, PlayerCacheFromBarPowerup, SetPlayerCacheFromBarPowerup)
KASHI_ADD(HomeCacheFromGamePowerUpUpdater, PlayerCacheFromGamePowerup, SetPlayerCacheFromGamePowerup)
KASHI_ADD(ShopCacheFromGamePowerUpUpdater, PlayerCacheFromGamePowerup, SetPlayerCacheFromGamePowerup)
KASHI_ADD(HomeMagnetPowerUpUpdater, PlayerMagnetPowerup, SetPlayerMagnetPowerup)
KASHI_ADD(ShopMagnetPowerUpUpdater, PlayerMagnetPowerup, SetPlayerMagnetPowerup)
KASHI_ADD(HomeShufflePowerUpUpdater, PlayerShufflePowerup, SetPlayerShufflePowerup)
KASHI_ADD(ShopShufflePowerUpUpdater, PlayerShufflePowerup, SetPlayerShufflePowerup)
KASHI_ADD(HomePlusOnePowerUpUpdater, PlayerPlusOnePowerup, SetPlayerPlusOnePowerup)
KASHI_ADD(ShopPlusOnePowerUpUpdater, PlayerPlusOnePowerup, SetPlayerPlusOnePowerup)
#undef KASHI_ADD

namespace {
void AddAll(DataManager& d, int v) {
  d.SetPlayerPlusOnePowerup(d.PlayerPlusOnePowerup() + v);
  d.SetPlayerMagnetPowerup(d.PlayerMagnetPowerup() + v);
  d.SetPlayerCacheFromGamePowerup(d.PlayerCacheFromGamePowerup() + v);
  d.SetPlayerCacheFromBarPowerup(d.PlayerCacheFromBarPowerup() + v);
}
}  // namespace
void HomeAllRewardsUpdater::Add(DataManager& d, int v) {
  AddAll(d, v);
}
void ShopAllRewardsUpdater::Add(DataManager& d, int v) {
  AddAll(d, v);
}

int64_t HomeUnlimitedHeartUpdater::End(DataManager& d) {
  return d.UnlimitedHeartTime();
}
void HomeUnlimitedHeartUpdater::SetEnd(DataManager& d, int64_t e) {
  d.SetUnlimitedHeartTime(e);
}
int64_t ShopUnlimitedHeartUpdater::End(DataManager& d) {
  return d.UnlimitedHeartTime();
}
void ShopUnlimitedHeartUpdater::SetEnd(DataManager& d, int64_t e) {
  d.SetUnlimitedHeartTime(e);
}
int64_t HomeUnlimitedPlusOneUpdater::End(DataManager& d) {
  return d.UnlimitedPlusOneTime();
}
void HomeUnlimitedPlusOneUpdater::SetEnd(DataManager& d, int64_t e) {
  d.SetUnlimitedPlusOneTime(e);
}
int64_t ShopUnlimitedPlusOneUpdater::End(DataManager& d) {
  return d.UnlimitedPlusOneTime();
}
void ShopUnlimitedPlusOneUpdater::SetEnd(DataManager& d, int64_t e) {
  d.SetUnlimitedPlusOneTime(e);
}

}  // namespace foundation
