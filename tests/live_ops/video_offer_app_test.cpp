// The game binary against the devserver, as a player with the developer options would meet the daily
// video and the special offer: both started from the developer panel, the video watched to its end in
// the desktop ad for its reward and its count-down, then the offer opened and bought in the desktop
// store's dialog.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "platform/render/png_io.h"
#include "tests/story/past_the_intro.h"
#include "tools/devserver/dev_server.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped registry's place of an event, which is its place in the developer panel's list.
int PanelIndex(const std::string& defaultKey) {
  const auto repo =
      nlohmann::json::parse(ReadText(fs::path(KASHI_ASSET_DIR) / "config/EventActivatorRepo.json"));
  int index = 0;
  for (const auto& entry : repo["EventConfigLoaderCollection"]) {
    if (entry["EventConfigDefaultKey"] == defaultKey) return index;
    ++index;
  }
  return -1;
}

// Screen points from the top left of the 1080 × 1920 frame.
constexpr const char* kDevButton = "85 45";
constexpr const char* kNextEvent = "660 150";  // the panel's event name: the next event
constexpr const char* kStartEvent = "845 150";
constexpr const char* kFirstLeftButton = "120 310";   // the first button of the home screen's left bar
constexpr const char* kSecondLeftButton = "120 550";  // the second
constexpr const char* kVideoSubmit = "540 1290";      // the video panel's button
constexpr const char* kAdClose = "540 1770";          // the desktop ad's close button
constexpr const char* kClaimReward = "540 1410";      // the reward popup's claim button
constexpr const char* kOfferBuy = "540 1460";         // the offer's price button
constexpr const char* kStorePay = "749 1259";         // the store dialog's pay button

// Whether the shot has a coin's gold at the middle of the offer's special row: one special item sits
// there, two leave the gap between them.
bool GoldAtTheSpecialRowsMiddle(const fs::path& shot) {
  auto picture = platform::ReadPng(shot.string());
  if (!picture) return false;
  const uint32_t p = picture->pixels[static_cast<size_t>(800) * picture->width + 540];
  const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
  return r > 200 && g > 140 && b < 90;
}

class VideoOfferAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kashi_video_offer_app_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    server = std::make_unique<devserver::DevServer>();
    port = server->Start(0);
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir);
  }
  static std::string At(int frame, const char* point) {
    return std::to_string(frame) + " tap " + point + "\n";
  }
  // Each run from a fresh store past the first room's intro, on the same device.
  int Run(const std::string& script, int frames, const fs::path& screenshot) {
    story_testing::FreshDataPastTheIntro(dir / "data");
    std::ofstream(dir / "input.txt") << script;
    const std::string cmd =
        "env KASHI_SERVER_KEY=defaultkey '" KASHI_BINARY "' --headless --dev --server http://127.0.0.1:" +
        std::to_string(port) + " --data-dir '" + (dir / "data").string() + "' --frames " +
        std::to_string(frames) + " --input '" + (dir / "input.txt").string() + "' --screenshot '" +
        screenshot.string() + "' 2>'" + (dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static fs::path Shot(const std::string& name) { return fs::path(KASHI_BINARY).parent_path() / name; }
  int Validations() const {
    int n = 0;
    for (const auto& r : server->Requests()) n += r.path == "/v2/rpc/validate_myket_purchase";
    return n;
  }

  fs::path dir;
  std::unique_ptr<devserver::DevServer> server;
  int port = 0;
};

TEST_F(VideoOfferAppTest, BothEventsFromThePanelAVideoWatchedToItsEndAndTheOfferBoughtInTheStore) {
  const int video = PanelIndex("HourlyAdvertisementConfig"), offer = PanelIndex("SpecialOfferConfig");
  ASSERT_GE(video, 0);
  ASSERT_GT(offer, video);
  std::string start = At(600, kDevButton);
  for (int i = 0; i < video; ++i) start += At(605 + 5 * i, kNextEvent);
  start += At(660, kStartEvent) + At(700, kDevButton);
  for (int i = 0; i < offer - video; ++i) start += At(705 + 5 * i, kNextEvent);
  start += At(760, kStartEvent);
  const std::string toPanel = start + At(840, kFirstLeftButton);
  const std::string watched = toPanel + At(920, kVideoSubmit) + At(1300, kAdClose) + At(1400, kClaimReward);
  const std::string toOffer = watched + At(1480, kSecondLeftButton);

  ASSERT_EQ(Run(toPanel, 915, Shot("daily_video_panel.png")), 0) << ReadText(dir / "stderr.txt");
  ASSERT_EQ(Run(watched, 1470, Shot("daily_video_count_down.png")), 0);
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_FALSE(prefs.GetString("HourlyAdv_Save_Timer", "").empty()) << "the watch is stored";
    EXPECT_EQ(prefs.GetInt("PlayerCoin", -1), 1000 + 200) << "the first run's coins and the video's";
    EXPECT_EQ(prefs.GetInt("PlayerMagnetPowerup", -1), 3 + 1);
  }
  for (const char* service : {"gameanalytics.jsonl", "firebase.jsonl"}) {
    const std::string events = ReadText(dir / "data/analytics" / service);
    for (const char* name : {"TimerCoin_OpenPanel", "TimerCoin_AdWatch", "TimerCoin_AdWatch_Success"})
      EXPECT_NE(events.find(std::string("\"") + name + "\""), std::string::npos) << service << " " << name;
  }

  ASSERT_EQ(Run(toOffer, 1560, Shot("special_offer_popup.png")), 0);
  EXPECT_FALSE(GoldAtTheSpecialRowsMiddle(Shot("special_offer_popup.png")))
      << "the shipped two special items";
  ASSERT_EQ(Run(toOffer + At(1580, kOfferBuy) + At(1660, kStorePay), 5200, Shot("special_offer_bought.png")),
            0);
  const std::string log = ReadText(dir / "data/kashi.log");
  EXPECT_NE(log.find("*Purchase Success*"), std::string::npos) << log;
  EXPECT_EQ(Validations(), 1);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerCoin", -1), 1000 + 200 + 3000) << "the offer's product pays its coins";
  EXPECT_EQ(prefs.GetInt("PlayerMagnetPowerup", -1), 3 + 1 + 3);

  // A copy on the game server with one special item: the popup shows the configuration in force.
  auto remote = nlohmann::json::parse(ReadText(fs::path(KASHI_ASSET_DIR) / "config/SpecialOfferConfig.json"));
  auto& items = remote["purchaseReward"]["items"];
  items.erase(items.begin() + 1);
  server->WriteSystemObject("RemoteConfig", "SpecialOfferConfig", remote.dump());
  ASSERT_EQ(Run(toOffer, 1560, Shot("special_offer_remote.png")), 0);
  EXPECT_TRUE(GoldAtTheSpecialRowsMiddle(Shot("special_offer_remote.png"))) << "one special item, centred";
}

}  // namespace
