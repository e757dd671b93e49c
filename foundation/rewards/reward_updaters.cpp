/*
 * Applies rewards to the player data through DataManager. Coins need a visible counter and are
 * credited before it animates. The other counted rewards share one UpdateReward that calls the Add
 * of the concrete class, and timed rewards share one that reads and moves an end time through End
 * and SetEnd. Home and shop versions change the same player values, so the context makes a
 * difference only for coins.
 */
#include "foundation/rewards/reward_updaters.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/clock/time_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/bounded_count.h"

namespace foundation {
namespace {

DataManager& Data() {
  return *FoundationServices::DataManager();
}

// The coins are the player's from this moment; the counter's animation only shows them arriving.
void CreditCoins(RewardContext context, const char* which, int value) {
  // Checked before the balance is touched, so a missing counter throws with no coins credited.
  if (!CoinCounters::IsShown(context))
    throw std::logic_error(std::string("no ") + which + " to credit the coins");
  DataManager& data = Data();
  // Plain int addition could overflow on a large balance, which is undefined behaviour in C++, so
  // the sum goes through SaturatingAdd.
  data.SetPlayerCoin(SaturatingAdd(data.PlayerCoin(), value));
  CoinCounters::CountUp(context, value);
}

}  // namespace

void HomeCoinUpdater::UpdateReward(ClaimRewardModel& r) {
  CreditCoins(RewardContext::Home, "home coin counter", r.value);
}

void ShopCoinUpdater::UpdateReward(ClaimRewardModel& r) {
  CreditCoins(RewardContext::Shop, "shop coin counter", r.value);
}

void CountedRewardUpdater::UpdateReward(ClaimRewardModel& r) {
  Add(Data(), r.value);
}

void TimedRewardUpdater::UpdateReward(ClaimRewardModel& r) {
  // Writes the seconds back into the caller's model, which is why UpdateReward takes it by
  // non-const reference.
  r.value = r.DurationSeconds();
  DataManager& data = Data();
  const int64_t now = FoundationServices::TimeManager()->GetEpochTime();
  // Extends time that is still running and starts from now when it has run out. With now at 1000
  // and a duration of 300 ticks, an end of 1600 becomes 1900, while an end of 400 becomes 1300.
  // The clock value and the stored end must therefore both be in ticks.
  SetEnd(data, std::max(now, End(data)) + r.duration.GetTimeSpan().ticks);
}

// Generates an Add that reads one count, adds to it and stores it. The getter and setter in a line
// must belong to the same count, or one power-up would overwrite another.
#define KASHI_ADD(Name, Getter, Setter)     \
  void Name::Add(DataManager& d, int v) {   \
    d.Setter(SaturatingAdd(d.Getter(), v)); \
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
// Adds the full amount to each count instead of dividing it: a value of 2 raises all four by 2.
void AddAll(DataManager& d, int v) {
  d.SetPlayerPlusOnePowerup(SaturatingAdd(d.PlayerPlusOnePowerup(), v));
  d.SetPlayerMagnetPowerup(SaturatingAdd(d.PlayerMagnetPowerup(), v));
  d.SetPlayerCacheFromGamePowerup(SaturatingAdd(d.PlayerCacheFromGamePowerup(), v));
  d.SetPlayerCacheFromBarPowerup(SaturatingAdd(d.PlayerCacheFromBarPowerup(), v));
}
}  // namespace
void HomeAllRewardsUpdater::Add(DataManager& d, int v) {
  AddAll(d, v);
}
void ShopAllRewardsUpdater::Add(DataManager& d, int v) {
  AddAll(d, v);
}

// The home and shop classes use the same stored end time, so time granted in one context extends
// time granted in the other.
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
// This end time is separate from the unlimited-heart one, so the two timed rewards run side by
// side without extending each other.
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
