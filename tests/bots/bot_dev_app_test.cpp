#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/utils/date_time.h"
#include "foundation/utils/json_serialization_utility.h"
#include "kashi_build_paths.h"
#include "live_ops/bots/bot_record_data_repo.h"
#include "platform/engine/prefs.h"

namespace fs = std::filesystem;

namespace {

// The developer panel's bot buttons, counted from the screen's top left: the DEV corner, then
// StartBots, Next, Profile and Score on the panel's last row.
constexpr const char* kDev = "tap 85 45";
constexpr const char* kStart = "tap 140 1765";
constexpr const char* kNext = "tap 340 1765";
constexpr const char* kProfile = "tap 740 1765";
constexpr const char* kScore = "tap 940 1765";

class BotDevAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kashi_bot_dev_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // One run of the game on the test's data folder, replaying `taps` three frames apart; returns what it
  // added to the game's log.
  std::string Run(const std::vector<const char*>& taps) {
    std::ofstream script(dir / "input.txt");
    int frame = 3;
    for (const char* tap : taps) script << (frame += 3) << " " << tap << "\n";
    script.close();
    const fs::path log = dir / "data" / "kashi.log";
    const auto before = fs::exists(log) ? fs::file_size(log) : 0;
    const std::string cmd = "'" KASHI_BINARY "' --headless --dev --frames " + std::to_string(frame + 6) +
                            " --input '" + (dir / "input.txt").string() + "' --data-dir '" +
                            (dir / "data").string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(before));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The text after "Bot <id> <what>: " on the log's last such line.
  static std::string Logged(const std::string& log, const std::string& id, const std::string& what) {
    const std::string head = "Bot " + id + " " + what + ": ";
    const size_t at = log.rfind(head);
    if (at == std::string::npos) return "";
    const size_t from = at + head.size();
    return log.substr(from, log.find('\n', from) - from);
  }

  fs::path dir;
};

TEST_F(BotDevAppTest, BotsStartedInOneRunAreLoadedFromTheStoreByTheNextAndCatchUp) {
  const std::string first = Run({kDev, kStart, kProfile, kNext, kProfile});
  const std::string slowProfile = Logged(first, "DevSlowBot", "profile");
  const std::string fastProfile = Logged(first, "DevFastBot", "profile");
  ASSERT_NE(slowProfile.find("\"AvatarKey\""), std::string::npos) << first;
  ASSERT_NE(fastProfile.find("\"AvatarKey\""), std::string::npos) << first;

  // Five hours and a minute pass before the next launch: the game's clock resumes from what it saved.
  int64_t startTime = 0;
  {
    engine::SqlitePrefs store((dir / "data" / "prefs.db").string());
    const auto repo = foundation::JsonSerializationUtility::Deserialize<live_ops::BotRecordDataRepo>(
        store.GetString("BotSavedRepo"));
    ASSERT_TRUE(repo);
    ASSERT_EQ(repo->RecordDataModels.size(), 2u);
    startTime = std::stoll(repo->RecordDataModels[0].StartTime);
    store.SetString("Time", std::to_string(startTime + 5 * foundation::TimeSpan::TicksPerHour +
                                           foundation::TimeSpan::TicksPerMinute));
    store.Save();
  }

  const std::string second =
      Run({kDev, kProfile, kScore, kNext, kProfile, kScore, kStart, kScore, kNext, kScore});
  EXPECT_EQ(Logged(second, "DevSlowBot", "profile"), slowProfile) << "the stored identity, not a new one";
  EXPECT_EQ(Logged(second, "DevFastBot", "profile"), fastProfile);
  EXPECT_NE(second.find("Bot DevFastBot score: {\"Score\":0,\"ScoreState\":0,\"lastChangeTime\":\"" +
                        std::to_string(startTime) + "\"}"),
            std::string::npos)
      << "loaded as stored, before it is started again\n"
      << second;
  // Started again, each bot applies the cycles that ended while the game was closed: five of the fast
  // bot's one-hour cycles, one of the slow bot's three-hour ones.
  EXPECT_NE(Logged(second, "DevFastBot", "score").find("\"ScoreState\":5"), std::string::npos) << second;
  EXPECT_NE(Logged(second, "DevSlowBot", "score").find("\"ScoreState\":1"), std::string::npos) << second;
}

}  // namespace
