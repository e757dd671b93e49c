// The win streak's rules: drop-outs, the divided reward, the run's days and the two outcomes.
#include <gtest/gtest.h>

#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/utils/native_lang_conversions.h"
#include "live_ops/win_streak/win_streak_event_config.h"
#include "live_ops/win_streak/win_streak_main_logic.h"
#include "live_ops/win_streak/win_streak_reward_popup.h"
#include "live_ops/win_streak/win_streak_run.h"
#include "live_ops/win_streak/win_streak_token_generator.h"
#include "tests/live_ops/live_ops_fixture.h"

namespace live_ops_test {
namespace {

using foundation::ClaimRewardModel;
using foundation::RewardType;
using live_ops::WinStreakEventConfig;
using live_ops::WinStreakMainLogic;
using live_ops::WinStreakRun;
using Tokens = live_ops::WinStreakTokenGenerator;

// Checks the win streak's rules at two levels. The first two tests call the arithmetic of
// WinStreakRun directly; the later ones run on the live-ops fixture, where ActivateWinStreak sets
// up a small event with fixed drop-out rates and Notify reports finished levels through the
// end-game notifier. What those tests share is the set of stored keys named by the token
// generator: a test writes some of them to stand in the middle of a run, calls a rule, then reads
// which keys are left. Outcomes that show popups or end the event get a few frames before they are
// checked.
TEST(WinStreakChurn, KeepsWhatTheTruncatedShareLeaves) {
  struct Case {
    int remaining;
    float rate;
    int left;
  };
  // The share that leaves is cut to a whole number before it is subtracted: 12.5% of 100 is 12.5,
  // so 12 leave and 88 stay; 30% of 7 is 2.1, so 5 stay. One remaining player survives even 99.9%,
  // because that share truncates to 0. A rate above 100 stops at 0: 150% of 10 would otherwise
  // leave -5.
  const Case cases[] = {{100, 12.5f, 88}, {7, 30, 5},   {1, 12.5f, 1}, {1, 99.9f, 1},
                        {88, 0, 88},      {10, 100, 0}, {10, 150, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(WinStreakRun::ApplyChurn(c.remaining, c.rate), c.left) << c.remaining << " at " << c.rate;
}

TEST(WinStreakReward, SharesEachValueAmongThoseLeft) {
  auto reward = [](RewardType type, int value) {
    ClaimRewardModel m;
    m.Type = type;
    m.value = value;
    return m;
  };
  struct Case {
    std::vector<ClaimRewardModel> reward;
    int remaining;
    std::vector<int> values;
    int coinAmount;
  };
  // Each value is divided as an integer, so 1000 among 88 gives 11 and 50 among 88 gives 0. An
  // entry whose share is 0 stays in the list with its type, and a reward without a coin entry has
  // a coinAmount of 0.
  const Case cases[] = {
      {{reward(RewardType::coin, 1000)}, 88, {11}, 11},
      {{reward(RewardType::coin, 50)}, 88, {0}, 0},
      // Nobody left to share with: the player is alone.
      {{reward(RewardType::coin, 1000)}, 0, {1000}, 1000},
      {{reward(RewardType::coin, 1000)}, -3, {1000}, 1000},
      {{reward(RewardType::coin, 500), reward(RewardType::ALLPopUp, 2)}, 88, {5, 0}, 5},
      // The amount shown is the last coin entry's.
      {{reward(RewardType::coin, 400), reward(RewardType::MagnetPowerup, 20), reward(RewardType::coin, 200)},
       4,
       {100, 5, 50},
       50},
      {{reward(RewardType::MagnetPowerup, 20)}, 4, {5}, 0},
  };
  for (const Case& c : cases) {
    WinStreakRun::DividedReward divided = WinStreakRun::DivideReward(c.reward, c.remaining);
    // Has to be an ASSERT: the loop below indexes the divided list by the expected count.
    ASSERT_EQ(divided.rewards.size(), c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(divided.rewards[i].Type, c.reward[i].Type);
      EXPECT_EQ(divided.rewards[i].value, c.values[i]) << "entry " << i << " over " << c.remaining;
    }
    EXPECT_EQ(divided.coinAmount, c.coinAmount);
  }
}

class WinStreakLogicTest : public LiveOpsFixture {
 protected:
  // Starts an event of two steps after the starting line and 100 bots. Tests choose maxWinCount to
  // decide whether one won run is the last one: with 1 it ends the event, with 3 the event goes
  // on.
  std::shared_ptr<WinStreakEventConfig> ActivateWinStreak(int maxWinCount = 3) {
    auto config = Event<WinStreakEventConfig>("WinStreak", 24 * 3600 - 1);
    config->hasToRecordEnd = true;
    config->maxSteps = 2;
    config->maxWinCount = maxWinCount;
    config->botCount = 100;
    for (int step = 0; step <= 2; ++step) {
      live_ops::WinStreakStepData data;
      data.Step = step;
      // Equal minimum and maximum rates leave a single possible drop, so tests can expect exact
      // numbers (100, then 88, then 77). Step 0 is the starting line and drops nobody.
      data.MinUserChurnRates = data.MaxUserChurnRates = step ? 12.5f : 0;
      config->winStreakSteps[step] = data;
    }
    // The type keeps its default. The won-run test sees it credited as coins, 1000 / 88 = 11.
    ClaimRewardModel coins;
    coins.value = 1000;
    config->winReward = {coins};
    Register({"WinStreak"});
    Check();
    return config;
  }
  void Notify(bool won) {
    auto& notifier = *MainContainer::EndGameNotifier();
    if (won)
      notifier.NotifyWin<core_game::WinStreakObserver>();
    else
      notifier.NotifyLose<core_game::WinStreakObserver>();
  }
  static bool Has(const std::string& key) { return PrefManager::HasData(key); }
};

TEST_F(WinStreakLogicTest, TheLoaderRegistryEntryLoadsTheShippedConfiguration) {
  // The registry names a loader by its full type string with assembly, version and culture; the
  // conversion has to find the registered C++ class from that.
  auto loader = foundation::NativeLangConversions::ConvertStringToType<live_ops::IEventConfigLoader>(
      "Features.WinStreak.Scripts.Model.Configs.WinStreakConfigLoader, Kashi, Version=1.0.0.0, "
      "Culture=neutral, PublicKeyToken=null");
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->registeredName, live_ops::WinStreakConfigLoader::kClassName);
  const auto config = h.world().assets().Load<WinStreakEventConfig>("WinStreakEventConfig");
  EXPECT_EQ(config->eventId, "WinStreak");
  EXPECT_EQ(config->MaxSteps(), 5);
  EXPECT_EQ(config->MaxWinCount(), 3);
  EXPECT_EQ(config->BotCount(), 100);
  // The key is held both in the configuration and in the token generator. If one changed alone,
  // the two would read different entries for the same run.
  EXPECT_EQ(config->innerStartToken, Tokens::InnerStartToken());
  EXPECT_GE(config->avatarSprites.size(), 12u);
  EXPECT_GE(config->avatarFrameSprites.size(), 12u);
  // Every step from the starting line to the last, each thinning the field.
  for (int step = 0; step <= config->MaxSteps(); ++step) {
    live_ops::WinStreakStepData data;
    ASSERT_TRUE(config->TryToGetWinStreakData(step, data)) << step;
    EXPECT_EQ(data.Step, step);
    // The starting line is exempt from the lower bound, since nobody drops out there. The upper
    // bound holds for it too: a maximum of 100 or more could empty the field in one step.
    if (step) {
      EXPECT_GT(data.MinUserChurnRates, 0);
    }
    EXPECT_LT(data.MaxUserChurnRates, 100);
  }
  for (const std::string& key : {config->buttonKey, config->mainPopupKey, config->loseBlockPopupKey,
                                 std::string("WinStreakRewardPopup")})
    EXPECT_TRUE(h.world().assets().HasTemplate(key)) << key;
  EXPECT_TRUE(config->hasLoseBlockPopup);
  for (const auto* list : {&config->avatarSprites, &config->avatarFrameSprites})
    for (const std::string& key : *list) EXPECT_NO_THROW(h.world().assets().Load<engine::Sprite>(key)) << key;
  EXPECT_NO_THROW(h.world().assets().Load<engine::Sprite>(config->levelExitIconKey));
  // Only types the reward popup credits.
  for (const ClaimRewardModel& reward : config->WinReward())
    EXPECT_TRUE(live_ops::WinStreakRewardPopup::CanSaveReward(reward.Type)) << static_cast<int>(reward.Type);
}

// Walks one logic through a win, a loss and a win after the event's end, without ever saving a run
// start. The count goes 1, 2, 3 regardless, and keepWinStreak follows the latest result.
TEST_F(WinStreakLogicTest, EveryFinishedLevelCountsAStepEvenWithoutARunOrAfterTheEnd) {
  auto config = ActivateWinStreak();
  MainContainer::WinStreakMainLogic() = std::make_shared<WinStreakMainLogic>();
  WinStreakMainLogic& logic = *MainContainer::WinStreakMainLogic();
  EXPECT_FALSE(logic.ShouldUpdateState());
  Notify(true);
  EXPECT_EQ(WinStreakMainLogic::StepCount(), 1);
  EXPECT_TRUE(logic.ShouldUpdateState());
  EXPECT_TRUE(logic.keepWinStreak());
  Notify(false);
  EXPECT_EQ(WinStreakMainLogic::StepCount(), 2);
  EXPECT_FALSE(logic.keepWinStreak());
  live_ops::WinStreakStepData data;
  // IsStateExist also fills `data` with the step for the current count, here 2.
  EXPECT_TRUE(logic.IsStateExist(data));
  EXPECT_EQ(data.Step, 2);
  // True although this level was lost: CheckWin answers for the step reached, which is the event's
  // last (maxSteps is 2). Won or lost has to be read from keepWinStreak.
  EXPECT_TRUE(logic.CheckWin(data.Step));

  // A second logic (none is made twice by the app, but the first observer must stay the one heard).
  logic.SetShouldUpdateState(false);
  // The flag was lowered just before, so finding it raised further down proves that the level
  // finished after the end was heard.
  Activator().EndEvent(*config);
  h.Frames(2);
  Notify(true);
  EXPECT_EQ(WinStreakMainLogic::StepCount(), 3);
  EXPECT_TRUE(logic.ShouldUpdateState());
  EXPECT_FALSE(logic.IsStateExist(data)) << "no step 3 in the steps";
}

TEST_F(WinStreakLogicTest, ARunBelongsToTheDayItStarted) {
  ActivateWinStreak();
  // 23:50 UTC: the run starts today.
  deviceNow = kMidnight + 23 * kHour + 50 * 60 * kSecond;
  Relaunch(deviceNow);
  WinStreakRun::SaveInnerStart();
  // Written straight to storage to stand in a run with two levels won, 77 players left and one won
  // run already in the period.
  PrefManager::SaveInt(Tokens::SequenceWinCountToken(), 2);
  PrefManager::SaveInt(Tokens::RemainingUsersCountToken(), 77);
  PrefManager::SaveInt(Tokens::WinChanceCountToken(), 1);
  // The period's start is stored as the midnight of its day, not as 23:50. Ages are therefore
  // counted in calendar days, and a run started ten minutes before midnight is over ten minutes
  // later.
  EXPECT_EQ(PrefManager::LoadLong(Tokens::StartDateToken(), 0), kMidnight);
  EXPECT_EQ(WinStreakRun::CheckMenuState(), WinStreakRun::MenuState::Continue);
  EXPECT_EQ(WinStreakRun::RemainingUsers(), 77);

  // Past midnight the run is abandoned; the period (one day old) keeps its won run.
  Relaunch(kMidnight + kDay + 5 * 60 * kSecond);
  EXPECT_EQ(WinStreakRun::CheckMenuState(), WinStreakRun::MenuState::Start);
  // The one-time keys belong to a single run and are gone once the menu state says Start. The
  // won-run count belongs to the period and survives.
  for (const std::string& key : Tokens::GetOneTimeUseTokens()) EXPECT_FALSE(Has(key)) << key;
  EXPECT_EQ(WinStreakRun::WonRuns(), 1);
  // With its key cleared, the number of remaining players falls back to the configured 100 bots.
  EXPECT_EQ(WinStreakRun::RemainingUsers(), 100);
  // A new run keeps the period's first day.
  WinStreakRun::SaveInnerStart();
  // The run's key moves to the new day while the period's key stays on the first one. The two must
  // not be merged: the next check ages the period by its own date.
  EXPECT_EQ(PrefManager::LoadLong(Tokens::InnerStartToken(), 0), kMidnight + kDay);
  EXPECT_EQ(PrefManager::LoadLong(Tokens::StartDateToken(), 0), kMidnight);

  // Two days after the period's first day, with no run today, the period starts again.
  Relaunch(kMidnight + 2 * kDay + kHour);
  EXPECT_EQ(WinStreakRun::CheckMenuState(), WinStreakRun::MenuState::Start);
  // Now the period's keys go as well, the won-run count among them. An age of one day kept them;
  // an age of two days does not.
  for (const std::string& key : Tokens::GetAllTokens()) EXPECT_FALSE(Has(key)) << key;
}

TEST_F(WinStreakLogicTest, AStepDropsPlayersOnlyPastTheStartingLine) {
  ActivateWinStreak();
  live_ops::WinStreakStepData start;
  // A default step is step 0: the full field comes back and nothing is stored.
  EXPECT_EQ(WinStreakRun::HandleUserChurn(start), 100);
  EXPECT_FALSE(Has(Tokens::RemainingUsersCountToken()));
  live_ops::WinStreakStepData step;
  step.Step = 1;
  step.MinUserChurnRates = step.MaxUserChurnRates = 12.5f;
  EXPECT_EQ(WinStreakRun::HandleUserChurn(step), 88);
  // The same step drops players again on a second call, 12.5% of 88 being 11. Nothing remembers
  // that the step was already applied, so callers must call this once per finished step.
  EXPECT_EQ(WinStreakRun::HandleUserChurn(step), 77);
  EXPECT_EQ(PrefManager::LoadInt(Tokens::RemainingUsersCountToken(), 0), 77);
}

TEST_F(WinStreakLogicTest, AWonRunCreditsTheSharedRewardOnceAndTheLastWonRunEndsTheEvent) {
  auto config = ActivateWinStreak(/*maxWinCount=*/1);
  ASSERT_TRUE(Model<WinStreakEventConfig>());
  MainContainer::DataManager()->SetPlayerCoin(3);
  WinStreakRun::SaveInnerStart();
  PrefManager::SaveInt(Tokens::SequenceWinCountToken(), 2);
  PrefManager::SaveInt(Tokens::RemainingUsersCountToken(), 88);
  int closed = 0;
  WinStreakRun::WinEvent(*config, [&] { ++closed; });
  h.Frames(5);
  EXPECT_EQ(closed, 1);
  // Credited while the reward popup is still open: 1000 shared by 88 is 11, on top of the 3 coins
  // held before.
  EXPECT_EQ(MainContainer::DataManager()->PlayerCoin(), 3 + 11);
  EXPECT_EQ(ActivePopupName(), "WinStreakRewardPopup");
  EXPECT_EQ(gameAnalytics->Count("EVE_WinStreak_Win"), 1);
  EXPECT_EQ(firebase->Count("EVE_WinStreak_Win"), 1);
  EXPECT_FALSE(Model<WinStreakEventConfig>()) << "the event ended";
  // The end is recorded because ActivateWinStreak sets hasToRecordEnd; an event that is still
  // going has an empty record, as the next test shows.
  EXPECT_EQ(EndRecord("WinStreak"), "1");
  for (const std::string& key : Tokens::GetAllTokens()) EXPECT_FALSE(Has(key)) << key;
  // Closing the reward credits nothing more.
  CloseActive();
  EXPECT_EQ(MainContainer::DataManager()->PlayerCoin(), 14);
}

TEST_F(WinStreakLogicTest, AWonRunBeforeTheLastCountsAndTheEventGoesOn) {
  auto config = ActivateWinStreak(/*maxWinCount=*/3);
  WinStreakRun::SaveInnerStart();
  // A null callback is allowed when nobody waits for the popup to close.
  WinStreakRun::WinEvent(*config, nullptr);
  h.Frames(5);
  EXPECT_EQ(WinStreakRun::WonRuns(), 1);
  EXPECT_TRUE(Model<WinStreakEventConfig>());
  for (const std::string& key : Tokens::GetOneTimeUseTokens()) EXPECT_FALSE(Has(key)) << key;
  // The period's start must outlive the run, or its won runs could not be counted together up to
  // maxWinCount.
  EXPECT_TRUE(Has(Tokens::StartDateToken()));
  EXPECT_EQ(EndRecord("WinStreak"), "");
}

TEST_F(WinStreakLogicTest, ALostRunClearsItsKeysAndTheEventGoesOn) {
  ActivateWinStreak();
  WinStreakRun::SaveInnerStart();
  PrefManager::SaveInt(Tokens::WinChanceCountToken(), 2);
  PrefManager::SaveInt(Tokens::SequenceWinCountToken(), 1);
  int closed = 0;
  WinStreakRun::LoseEvent([&] { ++closed; });
  h.Frames(5);
  EXPECT_EQ(closed, 1);
  for (const std::string& key : Tokens::GetOneTimeUseTokens()) EXPECT_FALSE(Has(key)) << key;
  // Still the 2 stored above: a loss neither adds a won run nor resets the count.
  EXPECT_EQ(WinStreakRun::WonRuns(), 2);
  EXPECT_TRUE(Model<WinStreakEventConfig>());
  EXPECT_EQ(gameAnalytics->Count("EVE_WinStreak_Lose"), 1);
  EXPECT_EQ(firebase->Count("EVE_WinStreak_Lose"), 1);
}

TEST_F(WinStreakLogicTest, ARewardWithATypeItCannotCreditCreditsNothing) {
  auto reward = [](RewardType type, int value) {
    ClaimRewardModel m;
    m.Type = type;
    m.value = value;
    return m;
  };
  auto& data = *MainContainer::DataManager();
  data.SetPlayerCoin(0);
  for (RewardType bad : {RewardType::UnlimitedHeart, RewardType::UnlimitedPlusOne}) {
    // The type that cannot be credited comes second, behind 40 coins. The balance stays 0, so the
    // whole list has to be checked before the first entry is paid out.
    EXPECT_FALSE(live_ops::WinStreakRewardPopup::SaveRewards({reward(RewardType::coin, 40), reward(bad, 1)}));
    EXPECT_EQ(data.PlayerCoin(), 0);
  }
  const int magnets = data.PlayerMagnetPowerup();
  EXPECT_TRUE(live_ops::WinStreakRewardPopup::SaveRewards(
      {reward(RewardType::coin, 40), reward(RewardType::ALLPopUp, 2), reward(RewardType::MagnetPowerup, 1)}));
  EXPECT_EQ(data.PlayerCoin(), 40);
  // Two from the ALLPopUp entry, which includes the magnet, and one from the magnet entry itself.
  // The count is compared with the one read beforehand, as a player may already own some.
  EXPECT_EQ(data.PlayerMagnetPowerup(), magnets + 3);
}

}  // namespace
}  // namespace live_ops_test
