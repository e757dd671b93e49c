// The game binary against a devserver holding a running Yalda event: the event started and its first
// level won through the developer panel, the win booked with the time left until the server's end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "platform/render/png_io.h"
#include "tests/levelend/binary_run_fixture.h"
#include "tools/devserver/dev_server.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kServerKey = "yalda-app-test-key";
// Screen points from the top left of the 1080 × 1920 frame.
constexpr const char* kDevButton = "85 45";
constexpr const char* kNextEvent = "660 150";  // the panel's event name: the next loaded event
constexpr const char* kStartEvent = "845 150";
constexpr const char* kPlayYalda = "520 1535";  // the panel's actions row
constexpr const char* kWinReturnButton = "540 1230";
constexpr const char* kPlayerScoreUp10 = "980 270";  // the panel's first row, PlayerScore
constexpr const char* kPlayerScoreDown1 = "740 270";
// The event popup's main tab, and the info popup.
constexpr const char* kEventPopupClose = "110 180";
constexpr const char* kEventPopupPlay = "540 1510";
constexpr const char* kInfoPopupClose = "160 650";
// The verification tab's text entry and its submit button, on the event popup's panel of 1000 × 1700 in
// the middle of the screen.
constexpr const char* kVerificationField = "540 690";
constexpr const char* kVerificationSubmit = "540 1000";
// The right bar's first button once the event runs beside the win streak and the shop race.
constexpr const char* kYaldaButton = "940 508";
// A player at the event's minimum level meets the magnet's introduction in the event's first level.
constexpr const char* kPowerupIntroOk = "540 1365";

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class YaldaAppTest : public levelend_test::BinaryRunTest {
 protected:
  void SetUp() override {
    BinaryRunTest::SetUp();
    devserver::DevServerConfig config;
    config.serverKey = kServerKey;
    config.yalda.runningDays = 3;
    // The server writes the event's end three days after its clock at its start.
    serverStart[0] = UnixNow();
    server = std::make_unique<devserver::DevServer>(config);
    serverStart[1] = UnixNow();
    port = server->Start(0);
    ::setenv("KASHI_SERVER_KEY", kServerKey, 1);
  }
  void TearDown() override {
    ::unsetenv("KASHI_SERVER_KEY");
    server.reset();
    BinaryRunTest::TearDown();
  }
  int RunOnline(const std::string& script, int frames, const std::string& screenshot = "") {
    return Run(script, frames, screenshot, "--dev --server http://127.0.0.1:" + std::to_string(port));
  }
  static std::string TypeAt(int frame, const std::string& text) {
    return std::to_string(frame) + " text " + text + "\n";
  }
  static std::string At(int frame, const char* point) {
    return std::to_string(frame) + " tap " + point + "\n";
  }
  fs::path Shot(const std::string& name) { return fs::path(KASHI_BINARY).parent_path() / name; }

  // Through the panel: first the player's level raised to `raiseTo` (steps of ten up, then of one
  // down), then the event started at once, whatever its season; the start closes the panel.
  std::string StartFromPanel(int frame, int raiseTo = 0) {
    std::string script = At(frame, kDevButton);
    int step = 0;
    for (int score = 0; score < raiseTo; score += 10) script += At(frame + 5 * ++step, kPlayerScoreUp10);
    for (int over = (raiseTo + 9) / 10 * 10 - raiseTo; over > 0; --over)
      script += At(frame + 5 * ++step, kPlayerScoreDown1);
    // The panel shows the loaded events in the registry's order, the first at first.
    const int place = RegistryPlace("YaldaEventConfig");
    EXPECT_GE(place, 0);
    for (int i = 1; i <= place; ++i) script += At(frame + 5 * ++step, kNextEvent);
    return script + At(frame + 5 * ++step, kStartEvent);
  }

  // The taps that win the first event level as the binary deals it, worked out on the same board here.
  std::string WinningTaps(int firstFrame, int* lastFrame) {
    Play<core_game::YaldaLevelGenerator>();
    h.RunFor(3);
    return TapsThatWinTheActiveLevel(firstFrame, lastFrame);
  }

  // Where the shipped registry lists the event of `key`; -1 when it does not.
  static int RegistryPlace(const std::string& key) {
    std::ifstream in(std::string(KASHI_ASSET_DIR) + "/config/EventActivatorRepo.json");
    const auto events = nlohmann::json::parse(in)["EventConfigLoaderCollection"];
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].value("EventConfigDefaultKey", "") == key) return static_cast<int>(i);
    return -1;
  }

  std::unique_ptr<devserver::DevServer> server;
  int64_t serverStart[2] = {0, 0};
  int port = 0;
};

TEST_F(YaldaAppTest, TheEventStartedFromThePanelWinsItsFirstLevelWithTheTimeLeftUntilTheServersEnd) {
  constexpr int kPanel = 380;
  // Well after the start: the event's end time comes from the game server, and a win before it has come
  // stores no time left (the offline case); a headless run counts its frames faster than the wall clock.
  constexpr int kPlay = 2830;
  int afterTaps = 0;
  const std::string tiles = WinningTaps(kPlay + 280, &afterTaps);
  const std::string toLevel = StartFromPanel(kPanel) + At(kPanel + 40, kDevButton) + At(kPlay, kPlayYalda);

  ASSERT_EQ(RunOnline(toLevel, kPlay + 270, Shot("yalda_level_board.png").string()), 0);
  story_testing::FreshDataPastTheIntro(dir / "data");
  ASSERT_EQ(RunOnline(toLevel + tiles, afterTaps + 120, Shot("yalda_win_popup.png").string()), 0);
  story_testing::FreshDataPastTheIntro(dir / "data");

  const int64_t before = UnixNow();
  // Long enough, by the wall clock, for the win's two server answers after the return to the menu.
  const int frames = afterTaps + 1500;
  ASSERT_EQ(RunOnline(toLevel + tiles + At(afterTaps + 180, kWinReturnButton), frames), 0);
  const int64_t after = UnixNow();

  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_FALSE(prefs.GetString("Yalda_Start_Token", "").empty()) << "started from the panel";
  EXPECT_EQ(prefs.GetInt("PlayerYaldaLevel", -1), 1);
  EXPECT_EQ(prefs.GetInt("PlayerYaldaCurrency", -1), 10) << "the shipped currency of a normal level";
  EXPECT_EQ(prefs.GetInt("PlayerScore", 0), 0) << "the main progression does not move";

  // The time left until the server's end at the win, in tenths of a second. The game learns the server's
  // time during the run and moves it on with the frames' own time (a counted headless run is faster
  // than the wall clock), at 30 frames a second or more.
  const int subScore = prefs.GetInt("Last_Time_Of_Best_Score", 0);
  constexpr int64_t kRunningSeconds = 3 * 86'400;
  EXPECT_GT(subScore, 0);
  EXPECT_LE(subScore, (serverStart[1] + kRunningSeconds - before) * 10 + 10);
  EXPECT_GE(subScore, (serverStart[0] + kRunningSeconds - after - frames / 30) * 10 - 10);
}

TEST_F(YaldaAppTest, TheButtonsPopupPlaysTheFirstLevelShowsItsPomegranatesAndLaterTheResults) {
  // Named as the profile editor names a player.
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    prefs.SetString("PlayerName", "سارا");
  }
  std::ifstream shipped(std::string(KASHI_ASSET_DIR) + "/config/YaldaEventConfig.json");
  const int minLevel = nlohmann::json::parse(shipped)["MinLevel"];
  // Each step that waits for the game server has well over a second of frames (a headless run counts
  // its frames faster than the wall clock).
  std::string script = StartFromPanel(380, minLevel);
  script += At(2000, kEventPopupClose);  // the popup opens by itself at the run's first chance
  script += At(2100, kYaldaButton);
  // The number in Persian digits with spaces between its groups, then the code the server sent.
  script += At(2300, kVerificationField) + TypeAt(2310, "۰۹۱۲ ۱۲۳ ۴۵۶۷") + At(2320, kVerificationSubmit);
  script +=
      At(3500, kVerificationField) + TypeAt(3510, server->Config().otpCode) + At(3520, kVerificationSubmit);
  // The info popup that an accepted code opens; the main tab follows it.
  script += At(5000, kInfoPopupClose);
  script += At(7000, kEventPopupPlay) + At(7300, kPowerupIntroOk);
  int afterTaps = 0;
  script += WinningTaps(7400, &afterTaps);
  script += At(afterTaps + 180, kWinReturnButton);
  const fs::path mainTab = Shot("yalda_main_tab.png");
  ASSERT_EQ(RunOnline(script, afterTaps + 2500, mainTab.string()), 0);
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("Yalda_Authenticated_Token", 0), 1);
    EXPECT_EQ(prefs.GetString("PlayerPhoneNumber", ""), "09121234567") << "the groups in their typed order";
    EXPECT_EQ(prefs.GetInt("PlayerYaldaLevel", -1), 1);
    EXPECT_EQ(prefs.GetInt("PlayerYaldaCurrency", -1), 10);
    EXPECT_EQ(prefs.GetInt("PlayerScore", -1), minLevel) << "the main progression does not move";
    EXPECT_FALSE(prefs.GetString("Yalda_Start_Date_Token", "").empty()) << "the ranking started the event";
  }
  // The player's record is on the board: the results list it.
  EXPECT_EQ(server->PublishYaldaResults(), 1);

  // The next run's first opening shows the results.
  const fs::path results = Shot("yalda_results_tab.png");
  ASSERT_EQ(RunOnline("", 2500, results.string()), 0);
  std::ifstream log(dir / "data/kashi.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Yalda results: 1 players shown"), std::string::npos);
}

}  // namespace

// The verification tab as a player meets it: the event popup opens by itself on the tab, the number is
// typed in Persian digits with spaces, and the devserver's test code verifies it.
TEST_F(YaldaAppTest, AnUnverifiedPlayerVerifiesANumberWithTheServersCodeOnTheEventPopupsFirstTab) {
  std::ifstream shipped(std::string(KASHI_ASSET_DIR) + "/config/YaldaEventConfig.json");
  const int minLevel = nlohmann::json::parse(shipped)["MinLevel"];
  // The popup opens by itself on the tab at the run's first chance, after the server's answers.
  std::string script = StartFromPanel(380, minLevel);
  script += At(2100, kVerificationField) + TypeAt(2110, "۰۹۱۲ ۱۲۳ ۴۵۶۷") + At(2130, kVerificationSubmit);
  script += At(2500, kVerificationField) + TypeAt(2510, "۱۲۳۴۵");
  const fs::path codeStep = Shot("yalda_verification_tab.png");
  ASSERT_EQ(RunOnline(script, 2600, codeStep.string()), 0);
  const std::string guestId = [&] {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("Yalda_Authenticated_Token", 0), 0);
    return prefs.GetString("PlayerUniqueId", "");
  }();
  ASSERT_TRUE(server->PendingOneTimeCode("09121234567")) << "the number reached the server as typed";

  // The next run, once the server's wait for a new code is over, goes through with the code.
  server->AdvanceClock(std::chrono::seconds(121));
  script = At(1700, kVerificationField) + TypeAt(1710, "۰۹۱۲ ۱۲۳ ۴۵۶۷") + At(1730, kVerificationSubmit);
  script += At(2100, kVerificationField) + TypeAt(2110, "۱۲۳۴۵") + At(2130, kVerificationSubmit);
  ASSERT_EQ(RunOnline(script, 2700, Shot("yalda_verified_info.png").string()), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("Yalda_Authenticated_Token", 0), 1);
  EXPECT_EQ(prefs.GetString("PlayerPhoneNumber", ""), "09121234567");
  const std::string accountId = prefs.GetString("PlayerUniqueId", "");
  EXPECT_FALSE(accountId.empty());
  EXPECT_NE(accountId, guestId) << "the device is the number's account now";
}
