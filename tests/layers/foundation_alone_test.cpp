// This program links kashi_foundation and nothing above it: the foundation stands on the platform alone,
// and what it reaches above itself it reaches through interfaces that stay empty here.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "foundation/player_data/data_manager.h"
#include "foundation/rewards/claim_reward_model.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/rewards/reward_updaters.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_player.h"
#include "platform/engine/testing/harness.h"

namespace {

using foundation::CoinCounters;
using foundation::FoundationServices;
using foundation::RewardContext;

TEST(FoundationAlone, ServicesAreEmptyWithoutTheCompositionRootAndKeepWhatIsWritten) {
  EXPECT_FALSE(FoundationServices::IsCreated());
  EXPECT_EQ(FoundationServices::TimeManager(), nullptr);
  EXPECT_EQ(FoundationServices::PopupManager(), nullptr);
  EXPECT_EQ(FoundationServices::SoundPlayer().Get(), nullptr);

  engine::testkit::Harness harness;
  auto data = std::make_shared<foundation::DataManager>();
  FoundationServices::DataManager() = data;
  EXPECT_EQ(FoundationServices::DataManager(), data);
  EXPECT_EQ(FoundationServices::Storage().dataManager, data);
  FoundationServices::DataManager().reset();
}

TEST(FoundationAlone, CoinRewardsCreditOnlyThroughTheirScreensCounter) {
  engine::testkit::Harness harness;
  auto data = std::make_shared<foundation::DataManager>();
  FoundationServices::DataManager() = data;
  data->Initialize();
  data->SetPlayerCoin(100);
  foundation::ClaimRewardModel coins;
  coins.value = 30;

  // No screen has said how to reach its counter: the coins are refused, not credited unseen.
  EXPECT_THROW(foundation::HomeCoinUpdater().UpdateReward(coins), std::logic_error);
  EXPECT_EQ(data->PlayerCoin(), 100);

  bool shown = true;
  int counted = 0;
  CoinCounters::Set(RewardContext::Home, {[&] { return shown; }, [&](int c) { counted += c; }});
  foundation::HomeCoinUpdater().UpdateReward(coins);
  EXPECT_EQ(data->PlayerCoin(), 130);
  EXPECT_EQ(counted, 30);
  // Each context has its own counter.
  EXPECT_THROW(foundation::ShopCoinUpdater().UpdateReward(coins), std::logic_error);
  // A counter off screen refuses as an absent one does.
  shown = false;
  EXPECT_THROW(foundation::HomeCoinUpdater().UpdateReward(coins), std::logic_error);
  EXPECT_EQ(data->PlayerCoin(), 130);
  EXPECT_EQ(counted, 30);

  CoinCounters::Set(RewardContext::Home, {});
  FoundationServices::DataManager().reset();
}

}  // namespace
