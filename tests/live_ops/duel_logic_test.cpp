// The duel's rules on the stored state: points per won level, the result, the rewards owed and paid
// once, and the bot's programme across a restart.
#include "live_ops/duel/duel_logic.h"

#include <gtest/gtest.h>

#include "core_game/end_game/duel_win_lose_observer.h"
#include "core_game/end_game/end_game_notifier.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/rewards/coin_counters.h"
#include "live_ops/bots/bot_manager.h"
#include "live_ops/events/duel_event_config.h"
#include "live_ops/services/live_ops_services.h"
#include "tests/live_ops/live_ops_fixture.h"

namespace live_ops_test {
namespace {

using live_ops::DuelEventConfig;
using live_ops::DuelLogic;
using live_ops::LiveOpsServices;

// Runs DuelLogic against the fixture's stored state with the shipped config. Tests start a duel,
// send level results through Report and read the outcome back from DuelLogic and PrefManager.
class DuelLogicTest : public LiveOpsFixture {
 protected:
  void SetUp() override {
    LiveOpsFixture::SetUp();
    Activate();
    // The home screen's coin counter, which a coin reward of the home context needs.
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {[] { return true; }, [](int) {}});
  }
  void TearDown() override {
    // The counter is registered statically, so it is emptied here or it would stay registered
    // after this test.
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {});
    LiveOpsFixture::TearDown();
  }
  // The shipped duel, under conditions that hold at once.
  void Activate() {
    config = h.world().assets().Load<DuelEventConfig>("DuelEventConfig");
    // With no conditions left, the Check below can start the event at once. The table entry must
    // use the same key that Register is given.
    config->Conditions.clear();
    TableLoader::Table()["Duel"] = config;
    Register({"Duel"});
    Check();
    // A fatal assertion in a helper only leaves the helper, so the calling test still runs on
    // after this failure.
    ASSERT_TRUE(Model<DuelEventConfig>());
  }
  live_ops::BotManager& Bots() { return *LiveOpsServices::BotManager(); }
  // Needs the bot's record to exist, so call it after StartDuel and before FinishDuel or
  // RemoveBot; the record is used without a null check.
  void SetBotScore(int score) { Bots().GetBotScoreRecord(config->botID)->Score = score; }
  // The reports of the end of a level as the core game sends them, through the observer the popup
  // attaches.
  void Report(bool won) {
    auto& notifier = *MainContainer::EndGameNotifier();
    // Each report attaches a fresh observer to both lists. The expected counts rely on a report
    // being counted once, however many reports came before it.
    auto observer = std::make_shared<core_game::DuelWinLoseObserver>(
        live_ops::DuelLogic::TakesPartInRunningDuel, DuelLogic::TrackWin, DuelLogic::TrackLose);
    notifier.AttachWinObserver(observer);
    notifier.AttachLoseObserver(observer);
    if (won)
      notifier.NotifyWin<core_game::DuelWinLoseObserver>();
    else
      notifier.NotifyLose<core_game::DuelWinLoseObserver>();
  }
  std::shared_ptr<DuelEventConfig> config;
};

TEST_F(DuelLogicTest, TheShippedDuelLoadsWithItsThreeBotProgrammes) {
  EXPECT_EQ(config->eventId, "Duel");
  EXPECT_EQ(config->participantTimerId, "Duel_Participant_Timer");
  ASSERT_EQ(config->botPerformanceConfigs.size(), 3u);
  for (const auto& programme : config->botPerformanceConfigs) EXPECT_FALSE(programme->cycleDatas.empty());
  EXPECT_FALSE(config->winRewards.empty());
  EXPECT_FALSE(config->startDuelRewards.empty());
  EXPECT_EQ(DuelLogic::StartedByPlayerKey(),
            "Is_Event_Features.DuelEvent.Script.Model.Configs.DuelEventConfig_Started_By_Player");
  // Export writes the programmes back as the keys they were read from.
  auto again = foundation::JsonSerializationUtility::Deserialize<nlohmann::json>(config->ExportConfig());
  EXPECT_EQ((*again)["botPerformanceConfigs"][2], "FastBotPerformanceConfig");
}

TEST(DuelConfig, ADuelThatCouldNeverRunIsRefused) {
  // The json is rebuilt complete on each pass and one field is set to null, so each refusal is
  // down to that field alone.
  for (const char* missing : {"participantTimerId", "botID", "botPerformanceConfigs"}) {
    nlohmann::json json = {{"participantTimerId", "P"}, {"botID", "B"}, {"botPerformanceConfigs", {"X"}}};
    json[missing] = nullptr;
    DuelEventConfig config;
    EXPECT_THROW(json.get_to(config), std::invalid_argument) << missing;
  }
}

TEST_F(DuelLogicTest, AWonLevelEarnsPointsByTheLossesBeforeItAndResetsThem) {
  DuelLogic::StartDuel(*config);
  struct Case {
    int losses;
    int points;
  };
  int total = 0;
  // The cases share one duel, so the stored score adds up: 10, then 13, 14 and 15. Five losses pay
  // the same as two because the count stops at 2, and each win sets it back to 0 for the next
  // case.
  for (const Case& c : {Case{0, 10}, Case{1, 3}, Case{2, 1}, Case{5, 1}}) {
    for (int i = 0; i < c.losses; ++i) Report(false);
    EXPECT_EQ(DuelLogic::LoseCount(), std::min(c.losses, 2)) << "a loss raises the count to at most 2";
    Report(true);
    total += c.points;
    EXPECT_EQ(DuelLogic::StoredPlayerScore(), total) << "after " << c.losses << " losses";
    EXPECT_EQ(DuelLogic::LoseCount(), 0);
  }
}

TEST_F(DuelLogicTest, WinsCountOnlyInARunningDuelWhileLossesAlwaysCountAndOutliveIt) {
  Report(true);
  EXPECT_FALSE(PrefManager::HasData(DuelLogic::PlayerScoreKey)) << "no duel runs";
  Report(false);
  Report(false);
  EXPECT_EQ(DuelLogic::LoseCount(), 2) << "losses count outside a duel";
  DuelLogic::StartDuel(*config);
  // The two losses from before StartDuel still count, so this win pays 1 point and not 10. It also
  // resets the count, which is why the single loss that follows leaves LoseCount at 1 after the
  // finish.
  Report(true);
  EXPECT_EQ(DuelLogic::StoredPlayerScore(), 1) << "a new duel may begin at one point a win";
  Report(false);
  bool won = false;
  ASSERT_TRUE(DuelLogic::FinishDuel(*config, won));
  EXPECT_EQ(DuelLogic::LoseCount(), 1) << "the lose count outlives the duel";
  EXPECT_FALSE(PrefManager::HasData(DuelLogic::PlayerScoreKey));
}

TEST_F(DuelLogicTest, AWinWithoutTheBotsRecordEarnsNothing) {
  DuelLogic::StartDuel(*config);
  Bots().RemoveBot(config->botID);
  Report(true);
  EXPECT_FALSE(PrefManager::HasData(DuelLogic::PlayerScoreKey));
  EXPECT_EQ(DuelLogic::LoseCount(), 0);
}

TEST_F(DuelLogicTest, ThePlayerWinsBelowTheirPointsOrWhenAheadAfterTheirLastWin) {
  struct Case {
    int botScore;
    int playerScore;
    const char* lastVisit;  // "" absent, else "1" or "0"
    bool won;
  };
  // Without a stored last visit the bot must be strictly below the player: 9 against 10 wins, a
  // tie at 10 loses, and so does 0 against 0. A stored "1" wins whatever the scores, even 30
  // against 10.
  const Case cases[] = {{9, 10, "", true},   {10, 10, "", false},  {11, 10, "", false}, {10, 10, "1", true},
                        {30, 10, "1", true}, {11, 10, "0", false}, {0, 0, "", false}};
  for (const Case& c : cases) {
    // The key is removed for each row, because an earlier row's value would otherwise decide the
    // rows meant to have none.
    PrefManager::DeleteData(DuelLogic::DidPlayerWonInLastVisitKey);
    if (*c.lastVisit) PrefManager::SaveBool(DuelLogic::DidPlayerWonInLastVisitKey, *c.lastVisit == '1');
    EXPECT_EQ(DuelLogic::IsPlayerWinner(c.botScore, c.playerScore), c.won)
        << c.botScore << " against " << c.playerScore << ", last visit \"" << c.lastVisit << "\"";
  }
}

TEST_F(DuelLogicTest, ALastWinAheadOfTheBotWinsEvenWhenTheBotOvertakesAfterwards) {
  DuelLogic::StartDuel(*config);
  // A win with no losses pays 10 points, ahead of the bot's 4, so the win stores the last-visit
  // flag as true. At 40 against 10 the scores alone would lose; the flag decides.
  SetBotScore(4);
  Report(true);
  EXPECT_TRUE(PrefManager::LoadBool(DuelLogic::DidPlayerWonInLastVisitKey, false));
  SetBotScore(40);
  bool won = false;
  ASSERT_TRUE(DuelLogic::FinishDuel(*config, won));
  EXPECT_TRUE(won);
}

TEST_F(DuelLogicTest, AFinishedDuelEndsTheEventClearsItsDataAndOwesOnlyAWinsReward) {
  for (bool win : {false, true}) {
    SCOPED_TRACE(win ? "won" : "lost");
    // SetUp has already started the event for the first pass, but FinishDuel ends it, so the
    // second pass has to start it again.
    if (!Model<DuelEventConfig>()) Activator().StartEvent(config, Now());
    DuelLogic::StartDuel(*config);
    // The start rewards are paid first so that OwedRewards, checked after the finish, holds only
    // what the result added.
    ASSERT_TRUE(DuelLogic::ClaimOwedRewards()) << "the start rewards";
    h.Frames(5);
    SetBotScore(5);
    if (win) Report(true);
    // Seeded with the opposite of the expected result, so the check passes only if FinishDuel
    // writes it. The bot has 5 points against the player's 10 when won and none when lost.
    bool won = !win;
    ASSERT_TRUE(DuelLogic::FinishDuel(*config, won));
    EXPECT_EQ(won, win);
    EXPECT_FALSE(Model<DuelEventConfig>()) << "the event ended";
    EXPECT_FALSE(DuelLogic::IsEventRunning(*config));
    EXPECT_FALSE(DuelLogic::HasBotRecord(*config));
    EXPECT_FALSE(PrefManager::HasData(DuelLogic::SelectedBotKey(*config)));
    EXPECT_EQ(DuelLogic::OwedRewards().size(), win ? config->winRewards.size() : 0u);
    EXPECT_FALSE(DuelLogic::FinishDuel(*config, won)) << "a duel is decided once";
    if (win) DuelLogic::ClaimOwedRewards();
  }
}

TEST_F(DuelLogicTest, OwedRewardsArePaidOnceEvenAfterAKill) {
  auto coinsNow = [] { return MainContainer::DataManager()->PlayerCoin(); };
  const int coins = coinsNow();
  DuelLogic::StartDuel(*config);
  EXPECT_EQ(coinsNow(), coins) << "asking for an opponent only records the start rewards";
  // A kill here keeps the record: the next launch pays it.
  Relaunch(deviceNow + kHour);
  Activate();
  // The first claim pays the record that survived the relaunch and deletes it. The second finds
  // nothing owed, returns false and leaves the balance alone.
  ASSERT_TRUE(DuelLogic::ClaimOwedRewards());
  EXPECT_EQ(coinsNow(), coins + config->startDuelRewards[0].value);
  EXPECT_FALSE(PrefManager::HasData(DuelLogic::OwedRewardsKey)) << "deleted with the grant";
  EXPECT_FALSE(DuelLogic::ClaimOwedRewards());
  EXPECT_EQ(coinsNow(), coins + config->startDuelRewards[0].value);
}

TEST_F(DuelLogicTest, AnOwedRewardThatCannotBeGrantedStaysOwed) {
  DuelLogic::StartDuel(*config);
  // With the home counter emptied the coin reward cannot be granted. The claim must then fail as a
  // whole and keep the full list, or the player would lose the rewards.
  foundation::CoinCounters::Set(foundation::RewardContext::Home, {});
  EXPECT_FALSE(DuelLogic::ClaimOwedRewards()) << "no coin counter on screen";
  EXPECT_EQ(DuelLogic::OwedRewards().size(), config->startDuelRewards.size());
}

TEST_F(DuelLogicTest, TheBotKeepsItsProgrammeAcrossARestart) {
  // Repeated because a single run that picked the first programme could also pass through the
  // fallback tested at the end.
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE(run);
    DuelLogic::StartDuel(*config);
    const auto picked = config->selectedBot;
    ASSERT_TRUE(picked);
    Relaunch(deviceNow);
    Activate();
    config->selectedBot = nullptr;  // held in memory only: a new process has lost it
    // Compares pointers: the stored index must lead back to the very object in
    // botPerformanceConfigs, not to an equal copy.
    EXPECT_EQ(DuelLogic::SelectedBot(*config), picked) << "the shared programme of the stored index";
    bool won = false;
    // Finishing and claiming leave no duel or owed rewards behind, and since the finish ends the
    // event, it is started again for the next run.
    DuelLogic::FinishDuel(*config, won);
    DuelLogic::ClaimOwedRewards();
    Activator().StartEvent(config, Now());
  }
  // Three programmes make 0 to 2 the valid indexes. The in-memory pick is cleared as well, so that
  // the answer has to come from the stored 7.
  PrefManager::SaveInt(DuelLogic::SelectedBotKey(*config), 7);
  config->selectedBot = nullptr;
  EXPECT_EQ(DuelLogic::SelectedBot(*config), config->botPerformanceConfigs[0])
      << "an index outside the list falls back to the first programme";
}

}  // namespace
}  // namespace live_ops_test
