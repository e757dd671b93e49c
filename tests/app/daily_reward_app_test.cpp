// The daily calendar as a player meets it: the game binary against the devserver, whose clock its
// admin route moves on by a day between two starts of the game.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/utils/date_time.h"
#include "platform/engine/prefs.h"
#include "tests/shared/kashi_run.h"
#include "tests/story/past_the_intro.h"
#include "tools/devserver/dev_server.h"

namespace {

namespace fs = std::filesystem;
using shared_test::KashiRun;
using shared_test::RunKashi;

constexpr const char* kAdminKey = "daily-admin";
constexpr const char* kStart = "Daily_Reward_Start_Date_Token";
constexpr const char* kCount = "Daily_Reward_Sequence_Day_Count_Token";
// The calendar's claim button, in screen points from the top left of the 1080 × 1920 frame. Before the
// calendar is up the point is an empty part of the home page, so the taps go on until one claims.
constexpr const char* kClaimTaps =
    "900 tap 540 1622\n1300 tap 540 1622\n1700 tap 540 1622\n2100 tap 540 1622\n";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DailyRewardAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kashi_daily_app_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    devserver::DevServerConfig config;
    config.adminKey = kAdminKey;
    server = std::make_unique<devserver::DevServer>(config);
    port = server->Start(0);
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir);
  }
  KashiRun Player(const std::string& name, int frames) const {
    return {dir / name / "data", frames, "http://127.0.0.1:" + std::to_string(port), "", {}, dir / name};
  }
  // The devserver's clock moved on as an operator would: through its admin route.
  void AdvanceServerDay() {
    httplib::Client admin("127.0.0.1", port);
    auto answer = admin.Post("/devserver/clock", {{"X-Admin-Key", kAdminKey}},
                             R"({"advance_seconds": 86400})", "application/json");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
  }
  static engine::SqlitePrefs Store(const KashiRun& run) {
    return engine::SqlitePrefs((run.dataDir / "prefs.db").string());
  }
  // Where the pictures the closing note describes go: beside the binary, never the sources.
  static fs::path Shot(const std::string& name) { return fs::path(KASHI_BINARY).parent_path() / name; }

  fs::path dir;
  std::unique_ptr<devserver::DevServer> server;
  int port = 0;
};

TEST_F(DailyRewardAppTest, NoCalendarOnTheFirstDayThenTheNextServerDayShowsDayOneAndClosingItPays) {
  KashiRun run = Player("first", 900);
  story_testing::FreshDataPastTheIntro(run.dataDir);
  ASSERT_EQ(RunKashi(run), 0) << ReadText(dir / "first" / "stderr.txt");
  {
    engine::SqlitePrefs prefs = Store(run);
    EXPECT_TRUE(prefs.HasKey(kStart)) << "the first visit keeps the server's time";
    EXPECT_FALSE(prefs.HasKey(kCount)) << "and offers no day";
    EXPECT_EQ(prefs.GetInt("PlayerCoin", -1), 1000);
  }

  AdvanceServerDay();
  run.frames = 2600;
  run.script = kClaimTaps;
  ASSERT_EQ(RunKashi(run), 0) << ReadText(dir / "first" / "stderr.txt");
  engine::SqlitePrefs prefs = Store(run);
  EXPECT_EQ(prefs.GetInt(kCount, -1), 1) << "the first day was offered";
  EXPECT_EQ(prefs.GetInt("PlayerCoin", -1), 1050) << "and its fifty coins paid, once";
  const std::string events = ReadText(run.dataDir / "analytics" / "gameanalytics.jsonl");
  EXPECT_EQ(events.find("DailyReward_Receive_coin"), events.rfind("DailyReward_Receive_coin")) << events;
  EXPECT_NE(events.find("DailyReward_Receive_coin"), std::string::npos) << events;
}

TEST_F(DailyRewardAppTest, TheCalendarOnItsFirstDay) {
  // A player whose last calendar day was offered a little over a day before the server's time.
  KashiRun run = Player("pictured", 1500);
  story_testing::FreshDataPastTheIntro(run.dataDir);
  const int64_t serverNow = foundation::DateTime::UtcNow().Ticks();
  Store(run).SetString(kStart, std::to_string(serverNow - 25 * foundation::TimeSpan::TicksPerHour));
  run.screenshot = Shot("daily_reward_calendar.png");
  fs::remove(run.screenshot);
  ASSERT_EQ(RunKashi(run), 0) << ReadText(dir / "pictured" / "stderr.txt");
  EXPECT_TRUE(fs::exists(run.screenshot));
  EXPECT_EQ(Store(run).GetInt(kCount, -1), 1);
}

}  // namespace
