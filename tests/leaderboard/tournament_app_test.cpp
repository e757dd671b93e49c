// The weekly tournament as a player meets it: the game binary against a devserver whose tournament other
// players have written to; a first period started on the weekly tab, the server's clock moved past its
// reset, and the next start's result popup with the player's rank and its reward; with screenshots of the
// weekly tab and of the result popup.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/player_data/public_id.h"
#include "foundation/utils/date_time.h"
#include "foundation/utils/json_serialization_utility.h"
#include "online/leaderboard/leaderboard_score_model.h"
#include "tests/leaderboard/app_run_fixture.h"

namespace {

using leaderboardtest::kLeaderboardTab;
using online::LeaderboardScoreModel;

constexpr const char* kWeeklyButton = "520 tap 310 300\n";
constexpr const char* kResultClose = "tap 540 1590\n";  // the popup's claim button

class TournamentAppTest : public leaderboardtest::AppRunTest {
 protected:
  TournamentAppTest() : AppRunTest("kashi_tournament_run") {}

  int64_t PrefLong(const std::string& key) { return std::stoll(Store().GetString(key, "0")); }
  int Coins() { return Store().GetInt("PlayerCoin", -1); }
  void WriteOther(const std::string& device, int score, const std::string& name) {
    OtherPlayer other = LogInOtherPlayer(device);
    nlohmann::json request = {
        {"tournamentId", "weekly_tournament"},
        {"score", score},
        {"metadata", foundation::JsonSerializationUtility::Serialize(LeaderboardScoreModel{
                         foundation::PublicId::Of(device), score, name, "Avatar-04", "Frame-02"})}};
    Await(other.client->Rpc(other.session, "write_tournament_record", request.dump()));
  }
};

TEST_F(TournamentAppTest, APeriodEndsOnTheServerAndTheNextStartShowsTheRankAndPaysItOnce) {
  StartServer();
  WriteOther("device-other-1", 90, "رضا");
  WriteOther("device-other-2", 40, "مینا");
  WriteOther("device-other-3", 15, "");
  Store().SetString("PlayerName", "سارا");  // as the profile editor stores it
  // A first start raises the level to the minimum; the next opens the weekly tab and starts a period.
  ASSERT_EQ(Run(leaderboardtest::RaiseLevelToTheMinimum(440), 520, Shot("tournament_level.png")), 0) << Err();
  // The page shows the all-time tab once its setup ends; the weekly button again after that.
  ASSERT_EQ(Run(std::string(kLeaderboardTab) + kWeeklyButton + "2400 tap 310 300\n", 3400,
                Shot("tournament_weekly_tab.png")),
            0)
      << Err();
  const int64_t reset = PrefLong("Next_Reset_Time_Token");
  ASSERT_GT(reset, 0);
  EXPECT_EQ(PrefLong("Tournament_Ended_Period_Token"), 0);
  const int coins = Coins();

  // A week later on the server: the next start meets the result popup of the ended period.
  _server->AdvanceClock(std::chrono::hours(24 * 7));
  // ... where the player has had that day's calendar already, so that it does not cover the tabs.
  Store().SetString("Daily_Reward_Start_Date_Token",
                    std::to_string((foundation::DateTime::UtcNow() + foundation::TimeSpan::FromDays(7)).Ticks()));
  ASSERT_EQ(Run(std::string(kLeaderboardTab) + kWeeklyButton, 3000, Shot("tournament_result.png")), 0)
      << Err();
  EXPECT_EQ(PrefLong("Tournament_Ended_Period_Token"), reset);
  EXPECT_GT(PrefLong("Next_Reset_Time_Token"), reset);
  EXPECT_EQ(Coins(), coins) << "nothing paid before the popup closes";

  // Closed on it: shown again at the next refresh, then closed, which pays rank 4's entry once.
  ASSERT_EQ(Run(std::string(kLeaderboardTab) + kWeeklyButton + "1600 " + kResultClose, 3200,
                Shot("tournament_reward.png")),
            0)
      << Err();
  EXPECT_EQ(PrefLong("Tournament_Closed_Result_Period_Token"), reset);
  EXPECT_EQ(Coins(), coins + 100);
  ASSERT_EQ(Run(std::string(kLeaderboardTab) + kWeeklyButton, 1600, Shot("tournament_after.png")), 0)
      << Err();
  EXPECT_EQ(Coins(), coins + 100) << "paid once";
}

}  // namespace
