#pragma once
#include "foundation/rewards/i_reward_updater.h"

namespace foundation {

class DataManager;

// The reward updaters, one class per reward type and context. Home and Shop differ only for coins,
// whose credit the home screen's or the shop's counter shows; every value is written to the player
// data (and so stored and flushed) inside UpdateReward.

// Credits the coins at once, then lets the counter of its context count them up on screen. Throws
// std::logic_error when that counter is not there.
class HomeCoinUpdater : public IRewardUpdater {
 public:
  void UpdateReward(ClaimRewardModel& rewardModel) override;
};
class ShopCoinUpdater : public IRewardUpdater {
 public:
  void UpdateReward(ClaimRewardModel& rewardModel) override;
};

// A counted reward added to one player-data value.
class CountedRewardUpdater : public IRewardUpdater {
 public:
  void UpdateReward(ClaimRewardModel& rewardModel) override;

 protected:
  virtual void Add(DataManager& data, int value) = 0;
};

// A timed reward: its value becomes the duration's whole seconds, and the period's end moves by the
// duration from the later of now and the current end.
class TimedRewardUpdater : public IRewardUpdater {
 public:
  void UpdateReward(ClaimRewardModel& rewardModel) override;

 protected:
  virtual int64_t End(DataManager& data) = 0;
  virtual void SetEnd(DataManager& data, int64_t end) = 0;
};

#define KASHI_COUNTED_REWARD_UPDATER(Name)           \
  class Name : public CountedRewardUpdater {         \
   protected:                                        \
    void Add(DataManager& data, int value) override; \
  };
#define KASHI_TIMED_REWARD_UPDATER(Name)                  \
  class Name : public TimedRewardUpdater {                \
   protected:                                             \
    int64_t End(DataManager& data) override;              \
    void SetEnd(DataManager& data, int64_t end) override; \
  };

KASHI_COUNTED_REWARD_UPDATER(HomeCacheFromBarPowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(ShopCacheFromBarPowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(HomeCacheFromGamePowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(ShopCacheFromGamePowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(HomeMagnetPowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(ShopMagnetPowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(HomeShufflePowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(ShopShufflePowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(HomePlusOnePowerUpUpdater)
KASHI_COUNTED_REWARD_UPDATER(ShopPlusOnePowerUpUpdater)
// Plus-one, magnet, cache-from-game and cache-from-bar, in that order; not the shuffle.
KASHI_COUNTED_REWARD_UPDATER(HomeAllRewardsUpdater)
KASHI_COUNTED_REWARD_UPDATER(ShopAllRewardsUpdater)
KASHI_TIMED_REWARD_UPDATER(HomeUnlimitedHeartUpdater)
KASHI_TIMED_REWARD_UPDATER(ShopUnlimitedHeartUpdater)
KASHI_TIMED_REWARD_UPDATER(HomeUnlimitedPlusOneUpdater)
KASHI_TIMED_REWARD_UPDATER(ShopUnlimitedPlusOneUpdater)

#undef KASHI_COUNTED_REWARD_UPDATER
#undef KASHI_TIMED_REWARD_UPDATER

}  // namespace foundation
