/*
 * Chooses the updater object that applies a reward, first by type and then by context. The claim
 * popup calls it once to check that a reward is supported and again to apply it, so building an
 * updater must not change player data.
 */
#include "foundation/rewards/reward_updater_factory.h"

#include <stdexcept>

#include "foundation/rewards/reward_updaters.h"

namespace foundation {
namespace {

// Both classes are named at compile time, but only the one matching the context is constructed.
template <class Home, class Shop>
std::unique_ptr<IRewardUpdater> ByContext(RewardContext context) {
  switch (context) {
    case RewardContext::Home:
      return std::make_unique<Home>();
    case RewardContext::Shop:
      return std::make_unique<Shop>();
  }
  // Reached when an integer outside the enum was cast to RewardContext, such as 2.
  throw std::out_of_range("context");
}

}  // namespace

// Each case names the home class first and the shop class second; swapping them would send coins
// to the other screen's counter.
std::unique_ptr<IRewardUpdater> RewardUpdaterFactory::GetUpdater(RewardType type, RewardContext context) {
  switch (type) {
    case RewardType::coin:
      return ByContext<HomeCoinUpdater, ShopCoinUpdater>(context);
    case RewardType::CacheFromBarPowerup:
      return ByContext<HomeCacheFromBarPowerUpUpdater, ShopCacheFromBarPowerUpUpdater>(context);
    case RewardType::CacheFromGamePowerup:
      return ByContext<HomeCacheFromGamePowerUpUpdater, ShopCacheFromGamePowerUpUpdater>(context);
    case RewardType::MagnetPowerup:
      return ByContext<HomeMagnetPowerUpUpdater, ShopMagnetPowerUpUpdater>(context);
    case RewardType::ShufflePowerup:
      return ByContext<HomeShufflePowerUpUpdater, ShopShufflePowerUpUpdater>(context);
    case RewardType::PlusOnePowerup:
      return ByContext<HomePlusOnePowerUpUpdater, ShopPlusOnePowerUpUpdater>(context);
    case RewardType::UnlimitedHeart:
      return ByContext<HomeUnlimitedHeartUpdater, ShopUnlimitedHeartUpdater>(context);
    case RewardType::ALLPopUp:
      return ByContext<HomeAllRewardsUpdater, ShopAllRewardsUpdater>(context);
    case RewardType::UnlimitedPlusOne:
      return ByContext<HomeUnlimitedPlusOneUpdater, ShopUnlimitedPlusOneUpdater>(context);
  }
  throw std::out_of_range("type");
}

}  // namespace foundation
