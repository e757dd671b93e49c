#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/live_ops/leaderboard_templates.h"
#include "content/rewards/reward_templates.h"
#include "foundation/clock/time_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/time_utils.h"
#include "home/main_menu/main_menu_scroll_observer.h"
#include "home/services/home_services.h"
#include "live_ops/leaderboard/leader_board_score_row.h"
#include "live_ops/leaderboard/leaderboard_controller.h"
#include "live_ops/leaderboard/leaderboard_handler.h"
#include "live_ops/leaderboard/leaderboard_manager.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "live_ops/leaderboard/tournament_leaderboard_tab.h"
#include "live_ops/leaderboard/tournament_leaderboard_token_generator.h"
#include "live_ops/leaderboard/tournament_result_popup.h"
#include "online/leaderboard/leaderboard_score_model.h"
#include "online/services/online_services.h"
#include "online/tournament/nakama_tournament_manager.h"
#include "platform/engine/scene.h"
#include "tests/leaderboard/leaderboard_fixture.h"

using namespace leaderboardtest;
using foundation::PrefManager;
using live_ops::LeaderBoardScoreRow;
using live_ops::LeaderboardServices;
using live_ops::TournamentLeaderboardTab;
using live_ops::TournamentResultPopup;
using online::LeaderboardScoreModel;
using Tokens = live_ops::TournamentLeaderboardTokenGenerator;

namespace {

constexpr int kMinLevel = 4;  // the shipped configuration's
constexpr int64_t kWeek = 7LL * 24 * 3600 * 10'000'000;

std::string Persian(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

class TournamentTest : public ServerTest {
 protected:
  TournamentTest() {
    _harness.world().scenes().Register("TournamentTest", 9, [](engine::Scene&) {});
    _harness.world().scenes().LoadScene("TournamentTest");
    _harness.Step();
    content::RegisterLeaderboardTemplates(_harness.world().assets());
    content::RegisterRewardTemplates(_harness.world().assets());
    home::HomeServices::Storage().mainMenuScrollObserver = std::make_shared<home::MainMenuScrollObserver>();
    LeaderboardServices::Storage().leaderboardController =
        std::make_shared<live_ops::LeaderboardController>();
    LeaderboardServices::Storage().leaderboardManager = std::make_shared<live_ops::LeaderboardManager>();
    // The main menu's coin counter is on screen.
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {[] { return true; }, [](int) {}});
    Data().SetPlayerAvatarKey("Avatar-03");
    Data().SetPlayerAvatarFrameKey("Frame-01");
    Data().SetPlayerScore(kMinLevel);
  }
  ~TournamentTest() override {
    foundation::TimeManager::SetDeviceClock(nullptr);
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {});
    LeaderboardServices::Storage() = {};
    home::HomeServices::Storage().mainMenuScrollObserver.reset();
  }

  // `publishResults` off: the results are the test's own.
  void StartTournamentServer(bool publishResults = true) {
    devserver::DevServerConfig config;
    if (!publishResults) config.tournaments.front().resultsKey.clear();
    StartServerWith(config);
    online::OnlineServices::Storage().nakamaManager = MakeManager();
    MeasureBaseline();
  }
  // What runs between calls once the server's clock is known: the gateway's own tasks.
  void MeasureBaseline() {
    Await(Manager().GetSession());
    Online();
    _harness.Frames(5);
    _baseline = _harness.world().tasks().RunningCount();
  }
  std::shared_ptr<online::NakamaManager> MakeManager() {
    Manager();
    return _manager;
  }
  live_ops::TournamentConfig Config() {
    return *_harness.world().assets().Load<live_ops::TournamentConfig>("TournamentConfig");
  }
  // The server's clock, and the gateway's view of it (its session expires on that clock).
  void AdvanceServer(std::chrono::hours by) {
    _server->AdvanceClock(by);
    _clockOffset += std::chrono::duration_cast<std::chrono::seconds>(by).count();
  }
  int64_t ServerReset() { return *Await(Manager().TournamentManager->GetTournamentResetTime(Config())); }
  int64_t Online() { return Await(foundation::FoundationServices::TimeManager()->GetOnlineEpochTime()); }
  // The page as the main menu builds it, once its setup has settled.
  void OpenPage() {
    engine::Instantiate(
        [](engine::GameObject& page) {
          page.transform().sizeDelta = {1080, 1690};
          content::BuildLeaderboardPage(&page);
        },
        nullptr, "LeaderboardPage");
    Settle();
    ASSERT_NE(Tab(), nullptr);
  }
  // A new start of the game on the same store: the page and its popups gone, the clocks learnt again.
  void Relaunch() {
    _harness.world().scenes().LoadScene("TournamentTest");
    _harness.Step();
    // The gateway's session first: a jump of the server's clock has expired it.
    Await(Manager().GetSession());
    foundation::MainContainer::ResetForTests();
    Data().Initialize();
    online::OnlineServices::Storage().nakamaManager = _manager;
    foundation::MainContainer::TimerManager()->Init();
    LeaderboardServices::Storage().leaderboardController =
        std::make_shared<live_ops::LeaderboardController>();
    LeaderboardServices::Storage().leaderboardManager = std::make_shared<live_ops::LeaderboardManager>();
    MeasureBaseline();
    OpenPage();
  }
  // Until every flow started has ended (the answers come by the machine's clock), and a few frames more.
  // The count alone can mislead while the tasks of a page just gone end, so the flows get some time too.
  void Settle() {
    const auto start = std::chrono::steady_clock::now();
    nettest::RunUntil(
        _harness,
        [&] {
          return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(400) &&
                 _harness.world().tasks().RunningCount() <= _baseline;
        },
        3);
    _harness.Frames(5);
  }
  void ShowWeekly() {
    LeaderboardServices::Storage().leaderboardHandler->ShowWeeklyLeaderboard();
    Settle();
  }
  TournamentLeaderboardTab* Tab() { return LeaderboardServices::Storage().tournamentLeaderboardTab.Get(); }
  std::vector<TournamentResultPopup*> ResultPopups() {
    std::vector<TournamentResultPopup*> popups;
    for (const auto& root : _harness.world().scenes().GetActiveScene()->rootObjects())
      if (auto* popup = root->GetComponent<TournamentResultPopup>()) popups.push_back(popup);
    return popups;
  }
  static std::vector<LeaderBoardScoreRow*> RowsUnder(engine::GameObject* content) {
    std::vector<LeaderBoardScoreRow*> rows;
    for (const auto& child : content->children())
      if (auto* row = child->GetComponent<LeaderBoardScoreRow>()) rows.push_back(row);
    return rows;
  }
  static int64_t Long(const char* key) { return PrefManager::LoadLong(key, 0); }
  int Requests(const std::string& path) { return static_cast<int>(RequestsTo("POST", path).size()); }
  void WriteOther(const std::string& device, int score, const std::string& name) {
    OtherPlayer other = LogInOtherPlayer(device);
    nlohmann::json request = {
        {"tournamentId", "weekly_tournament"},
        {"score", score},
        {"metadata", foundation::JsonSerializationUtility::Serialize(LeaderboardScoreModel{
                         foundation::PublicId::Of(device), score, name, "Avatar-04", "Frame-02"})}};
    Await(other.client->Rpc(other.session, "write_tournament_record", request.dump()));
  }
  foundation::DataManager& Data() { return *foundation::MainContainer::DataManager(); }
  const std::string _me = foundation::PublicId::Of(kUniqueId);
  // Tasks the gateway keeps running between calls.
  size_t _baseline = 0;
};

TEST_F(TournamentTest, BelowTheMinimumLevelTheTabShowsTheLevelAndNothingIsStored) {
  StartTournamentServer();
  Data().SetPlayerScore(kMinLevel - 1);
  OpenPage();
  _server->ClearRequests();
  ShowWeekly();
  EXPECT_TRUE(Tab()->levelLimitMessage->gameObject().activeSelf());
  EXPECT_EQ(Tab()->levelLimitMessage->text, "به مرحله 5 برس تا در مسابقه هفتگی شرکت کنی");
  EXPECT_FALSE(Tab()->timerText->gameObject().activeSelf());
  for (const char* key : Tokens::GetAllTokens())
    if (std::string(key) != Tokens::TournamentCurrencyToken) {
      EXPECT_FALSE(PrefManager::HasData(key)) << key;
    }
  EXPECT_EQ(Data().TournamentCurrency(), 34);
  EXPECT_TRUE(_server->Requests().empty());
}

// One device through the server's periods, step by step: each row of the table a refresh of the tab.
TEST_F(TournamentTest, PeriodsFollowTheServersReset) {
  StartTournamentServer();
  Data().SetPlayerName("");  // the setup writes nothing: the refresh starts the period
  OpenPage();
  const int64_t r = ServerReset();

  // The first refresh: the old currency discarded and logged, the period started, the timer armed at R.
  ShowWeekly();
  EXPECT_EQ(CountLinesAt(engine::LogLevel::Info, "34 ***  Tournament currency"), 1);
  EXPECT_EQ(Data().TournamentCurrency(), 0);
  EXPECT_EQ(Long(Tokens::StartTimeToken), Online());
  EXPECT_EQ(Long(Tokens::NextResetTimeToken), r);
  EXPECT_TRUE(PrefManager::LoadBool(Tokens::IsTournamentStartedToken, false));
  auto& timers = *foundation::FoundationServices::TimerManager();
  ASSERT_TRUE(timers.HasOnlineTimer(Config().timerKey));
  EXPECT_EQ(timers.GetOnlineTimerFinishTime(Config().timerKey), r);
  EXPECT_TRUE(Tab()->timerText->gameObject().activeSelf());
  EXPECT_TRUE(ResultPopups().empty());

  // The server's reset moved from R to R2: the result popup, and R2 stored.
  AdvanceServer(std::chrono::hours(24 * 8));
  Relaunch();
  ShowWeekly();
  const int64_t r2 = ServerReset();
  EXPECT_GT(r2, r);
  EXPECT_EQ(ResultPopups().size(), 1u);
  EXPECT_EQ(Long(Tokens::EndedPeriodToken), r);
  EXPECT_EQ(Long(Tokens::NextResetTimeToken), r2);

  // A server reset earlier than the stored one replaces it, without a popup.
  Relaunch();
  PrefManager::SaveLong(Tokens::ClosedResultPeriodToken, r);  // that popup was closed
  PrefManager::SaveLong(Tokens::NextResetTimeToken, r2 + kWeek);
  ShowWeekly();
  EXPECT_EQ(Long(Tokens::NextResetTimeToken), r2);
  EXPECT_TRUE(ResultPopups().empty());

  // No reset from the server: the retry state.
  _server->AddFault({"GET /v2/tournament", {}, 500, devserver::Corruption::kNone, -1});
  ShowWeekly();
  EXPECT_TRUE(Tab()->retryButton->gameObject().activeSelf());
  EXPECT_EQ(Tab()->loadingText->text, "عدم دریافت اطلاعات!!!");
  EXPECT_TRUE(Tab()->loadingPanel->activeSelf());
}

TEST_F(TournamentTest, AtAPeriodsEndWithoutAServerResetTheNextIsTheDevicesNextSaturdayOnTheServerClock) {
  StartTournamentServer();
  const int64_t device = foundation::DateTime::UnixEpochTicks + 1'800'000'123LL * 10'000'000;  // a Friday
  foundation::TimeManager::SetDeviceClock([device] { return device; });
  OpenPage();
  const int64_t online = Online();
  PrefManager::SaveLong(Tokens::NextResetTimeToken, online - 10'000'000);  // reached a second ago
  _server->AddFault({"GET /v2/tournament", {}, 500, devserver::Corruption::kNone, -1});
  engine::Spawn(Tab(), Tab()->ShowTournamentResult());
  Settle();
  const int64_t saturday =
      foundation::TimeUtils::GetTimeUntilNextSaturday(foundation::DateTime::LocalOf(device)).ticks;
  EXPECT_EQ(Long(Tokens::NextResetTimeToken), online + saturday);
  EXPECT_EQ(ResultPopups().size(), 1u);
}

TEST_F(TournamentTest, AnEndAskedBeforeTheServerHasEndedThePeriodWaitsAgainAndWipesNothing) {
  StartTournamentServer();
  OpenPage();
  const int64_t r = ServerReset();
  Data().SetTournamentCurrency(25);
  // The Saturday fallback fired first, and an early check: the server has not reached R.
  foundation::FoundationServices::TimerManager()->RemoveOnlineTimer(Config().timerKey);
  Tab()->OnTimePassedAction();
  Settle();
  EXPECT_EQ(Data().TournamentCurrency(), 25);
  EXPECT_EQ(Long(Tokens::NextResetTimeToken), r);
  EXPECT_EQ(Long(Tokens::EndedPeriodToken), 0);
  EXPECT_TRUE(ResultPopups().empty());
  ASSERT_TRUE(foundation::FoundationServices::TimerManager()->HasOnlineTimer(Config().timerKey));
  EXPECT_EQ(foundation::FoundationServices::TimerManager()->GetOnlineTimerFinishTime(Config().timerKey), r);
}

TEST_F(TournamentTest, OnlyTheBestRowsCarryAGiftBoxAndTheRowsShowTheRecordsScore) {
  StartTournamentServer();
  for (int i = 0; i < 4; ++i) WriteOther("device-other-" + std::to_string(i), 90 - 10 * i, "رضا");
  OpenPage();
  std::vector<LeaderBoardScoreRow*> rows = RowsUnder(Tab()->content.Get());
  ASSERT_EQ(rows.size(), 5u);  // the player's own, with no currency this period, last
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->giftBox->gameObject().activeSelf(), i < 3) << i;
    EXPECT_EQ(rows[i]->rank->text, Persian(static_cast<int>(i) + 1));
  }
  EXPECT_EQ(rows[1]->score->text, Persian(80));
  EXPECT_EQ(rows[4]->score->text, Persian(0));
}

// The ended period's results, as the server keeps them, read by a popup of their own.
class ResultPopupTest : public TournamentTest {
 protected:
  // Twelve players; the player takes the place `mine` of the stored list (none: absent).
  void StoreResults(std::optional<int> mine) {
    nlohmann::json data = nlohmann::json::array();
    const int scores[] = {50, 80, 80, 20, 95, 10, 60, 40, 5, 30, 70, 15};
    for (int i = 0; i < 12; ++i) {
      const std::string id = mine == i ? _me : foundation::PublicId::Of("device-" + std::to_string(i));
      data.push_back(nlohmann::json::parse(foundation::JsonSerializationUtility::Serialize(
          LeaderboardScoreModel{id, scores[i], "p" + std::to_string(i), "Avatar-04", "Frame-02"})));
    }
    _server->WriteSystemObject("TournamentResults", "weekly_tournament",
                               nlohmann::json{{"data", data}}.dump(), 2, 0);
  }
  TournamentResultPopup* Open() {
    auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup<TournamentResultPopup>(
        TournamentResultPopup::PopupKey);
    Await(popup->Init(Config(), 42));
    return popup;
  }
};

TEST_F(ResultPopupTest, TheTenBestRankedInOrderAndThePlayersRankPaysItsEntry) {
  StartTournamentServer(false);
  struct Case {
    std::optional<int> mine;  // place in the stored list
    int rank;                 // then shown at
    std::optional<int> paidEntry;
  };
  // Sorted: 95 (4), 80 (1), 80 (2), 70 (10), 60 (6), 50 (0), 40 (7), 30 (9), 20 (3), 15 (11) | 10, 5.
  for (const Case c : {Case{1, 2, 2}, Case{7, 7, 4}, Case{6, 5, 4}, Case{5, 0, std::nullopt},
                       Case{std::nullopt, 0, std::nullopt}}) {
    SCOPED_TRACE(c.mine ? *c.mine : -1);
    StoreResults(c.mine);
    TournamentResultPopup* popup = Open();
    std::vector<LeaderBoardScoreRow*> rows = RowsUnder(popup->content.Get());
    ASSERT_EQ(rows.size(), 10u);
    const char* order[] = {"p4", "p1", "p2", "p10", "p6", "p0", "p7", "p9", "p3", "p11"};
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(rows[i]->rank->text, Persian(i + 1));
      if (c.rank != i + 1) {
        EXPECT_EQ(rows[i]->playerName->text, order[i]) << "equal scores keep their order";
      }
      EXPECT_EQ(rows[i]->giftBox->gameObject().activeSelf(), i < 3) << i;
    }
    if (c.paidEntry) {
      ASSERT_TRUE(popup->Reward());
      EXPECT_EQ(popup->Reward()->front().value,
                Config().GetRewardPerRank(*c.paidEntry).rewardPerRank.front().value);
    } else {
      EXPECT_FALSE(popup->Reward());
    }
    engine::Destroy(&popup->gameObject());
    _harness.Step();
  }
}

TEST_F(ResultPopupTest, ClosingDeletesTheCurrencyAndPaysThePeriodOnce) {
  StartTournamentServer(false);
  StoreResults(1);  // rank 2: 300 coins
  const int coins = Data().PlayerCoin();
  for (int attempt = 0; attempt < 2; ++attempt) {
    Data().SetTournamentCurrency(12);
    TournamentResultPopup* popup = Open();
    popup->closeButtons.front()->onClick.Invoke();
    popup->closeButtons.front()->onClick.Invoke();  // a double tap while it closes
    Settle();
    EXPECT_FALSE(PrefManager::HasData(Tokens::TournamentCurrencyToken));
    EXPECT_EQ(Data().PlayerCoin(), coins + 300) << "paid once for period 42";
  }
  EXPECT_EQ(Long(Tokens::ClosedResultPeriodToken), 42);
}

TEST_F(TournamentTest, OnePeriodsEndAskedByTheRefreshTheCheckAndTheTimerShowsOnePopupAndPaysOnce) {
  StartTournamentServer();
  OpenPage();
  const int64_t r = ServerReset();
  // The player earns this period's currency and writes it.
  Data().SetTournamentCurrency(70);
  LeaderboardServices::Storage().leaderboardHandler->UpdateLeaderboard();
  Settle();
  const int coins = Data().PlayerCoin();

  AdvanceServer(std::chrono::hours(24 * 7 + 1));
  Relaunch();
  LeaderboardServices::Storage().leaderboardHandler->ShowWeeklyLeaderboard();
  engine::Spawn(Tab(), Tab()->CheckState());
  Tab()->OnTimePassedAction();
  Settle();
  ASSERT_EQ(ResultPopups().size(), 1u);
  EXPECT_EQ(Long(Tokens::EndedPeriodToken), r);
  EXPECT_EQ(Data().PlayerCoin(), coins);

  // The game is closed on the popup: the next refresh shows it again, and its close pays rank 1 once.
  Relaunch();
  ShowWeekly();
  ASSERT_EQ(ResultPopups().size(), 1u);
  ASSERT_TRUE(ResultPopups()[0]->Reward());
  ResultPopups()[0]->closeButtons.front()->onClick.Invoke();
  Settle();
  const int paid = Config().GetRewardPerRank(1).rewardPerRank.front().value;
  EXPECT_EQ(Data().PlayerCoin(), coins + paid);
  Relaunch();
  ShowWeekly();
  EXPECT_TRUE(ResultPopups().empty());
  EXPECT_EQ(Data().PlayerCoin(), coins + paid);
}

}  // namespace
