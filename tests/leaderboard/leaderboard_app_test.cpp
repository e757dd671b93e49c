// The leaderboard page as a player reaches it: the game binary from a fresh data folder against a
// devserver that other players have written to, the level raised in the developer panel, the start
// button, and the ranking once the player has a name; with screenshots of the locked tab and of the
// filled ranking.
#include <gtest/gtest.h>

#include <string>

#include "foundation/player_data/public_id.h"
#include "foundation/utils/json_serialization_utility.h"
#include "online/leaderboard/leaderboard_score_model.h"
#include "platform/engine/texture.h"
#include "platform/render/png_io.h"
#include "tests/leaderboard/app_run_fixture.h"

namespace {

using leaderboardtest::kLeaderboardTab;
using online::LeaderboardScoreModel;

constexpr const char* kBoard = "global_all_time";
constexpr const char* kStartButton = "520 tap 540 1140\n";

class LeaderboardAppTest : public leaderboardtest::AppRunTest {
 protected:
  LeaderboardAppTest() : AppRunTest("kashi_leaderboard_run") {}

  int BoardWrites() const {
    return static_cast<int>(RequestsTo("POST", std::string("/v2/leaderboard/") + kBoard).size());
  }
  // The board as the server keeps it, read by one of the other players.
  std::vector<platform::nakama::ApiLeaderboardRecord> Records(OtherPlayer& reader) {
    return Await(reader.client->ListLeaderboardRecords(reader.session, kBoard, {}, 100)).records;
  }
  // The own row's highlight (the shipped configuration's gold), beside its name on the third row.
  static bool OwnRowHighlightAt(const engine::Texture& shot, int x, int y) {
    const uint32_t rgb = shot.pixels[static_cast<size_t>(y) * shot.width + x];
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return r > 230 && g > 180 && g < 235 && b < 150;
  }
};

TEST_F(LeaderboardAppTest, ALockedTabOpensOnceTheLevelAndTheNameAreThereAndListsTheOwnRow) {
  StartServer();
  OtherPlayer first = LogInOtherPlayer("device-other-1");
  Await(first.client->Rpc(first.session, "create_leaderboard",
                          R"({"id":"global_all_time","sort_order":"desc","operator":"set",)"
                          R"("reset_schedule":"","enable_ranks":true})"));
  const struct {
    const char* device;
    int level;
    const char* name;
  } others[] = {{"device-other-1", 40, "رضا"}, {"device-other-2", 12, "مینا"}, {"device-other-3", 2, ""}};
  for (const auto& o : others) {
    OtherPlayer other = LogInOtherPlayer(o.device);
    platform::nakama::ApiWriteRecord record;
    record.score = o.level;
    record.metadata = foundation::JsonSerializationUtility::Serialize(
        LeaderboardScoreModel{foundation::PublicId::Of(o.device), o.level, o.name, "Avatar-04", "Frame-02"});
    record.op = platform::nakama::ApiOperator::Set;
    Await(other.client->WriteLeaderboardRecord(other.session, kBoard, record));
  }
  _server->ClearRequests();

  // A first start below the minimum level: the level message, nothing written. The panel raises the
  // level behind the page.
  ASSERT_EQ(Run(std::string(kLeaderboardTab) + leaderboardtest::RaiseLevelToTheMinimum(480), 600,
                Shot("leaderboard_locked.png")),
            0)
      << Err();
  EXPECT_EQ(BoardWrites(), 0);
  EXPECT_EQ(Store().GetInt("PlayerScore", -1), 4);
  auto locked = platform::ReadPng(Shot("leaderboard_locked.png").string());
  ASSERT_TRUE(locked);
  EXPECT_FALSE(OwnRowHighlightAt(*locked, 450, 880));

  // At the minimum level without a name, the start button opens the profile editor; the name typed there
  // and saved takes part.
  ASSERT_EQ(
      Run(std::string(kLeaderboardTab) + kStartButton + "570 tap 540 760\n575 text سارا\n620 tap 540 1610\n",
          3000, Shot("leaderboard_ranking.png")),
      0)
      << Err();
  EXPECT_EQ(BoardWrites(), 1);
  std::string publicId;
  {
    const std::string uniqueId = Store().GetString("PlayerUniqueId", "");
    ASSERT_FALSE(uniqueId.empty());
    publicId = foundation::PublicId::Of(uniqueId);
    EXPECT_EQ(Log().find(uniqueId), std::string::npos) << "the unique id never reaches the log";
  }
  int mine = 0;
  // Logged in again: the game's runs take longer than a session lasts in the sanitized build.
  OtherPlayer reader = LogInOtherPlayer("device-other-1");
  for (const auto& record : Records(reader)) {
    auto model = foundation::JsonSerializationUtility::Deserialize<LeaderboardScoreModel>(record.metadata);
    if (model && model->uniqueId == publicId) {
      ++mine;
      EXPECT_EQ(model->score, 4);
      EXPECT_EQ(model->playerName, "سارا") << "as typed in the profile editor";
    }
  }
  EXPECT_EQ(mine, 1);
  auto ranking = platform::ReadPng(Shot("leaderboard_ranking.png").string());
  ASSERT_TRUE(ranking);
  EXPECT_TRUE(OwnRowHighlightAt(*ranking, 450, 880)) << "the player ranks third of four";
}

}  // namespace
