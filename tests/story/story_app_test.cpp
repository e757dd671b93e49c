// The game binary from a fresh data folder, driven as a first-time player would: the first room's intro
// plays on the first main menu and is tapped through, then the rug is paid with the first run's stars,
// its scenario tapped through, and the rug seen restored on the Decoration page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "platform/engine/texture.h"
#include "platform/render/png_io.h"
#include "tests/shared/kashi_run.h"

namespace story_test {
namespace {

namespace fs = std::filesystem;

// Screen points from the top left of the 1080 × 1920 frame.
constexpr int kIntroFrom = 420;              // the intro's first line is typing by then
constexpr int kIntroTo = 900;                // three lines, two taps each, a second apart
constexpr int kBlankX = 540, kBlankY = 700;  // the dialogue's skip area; bare wall on the page
constexpr int kRugButtonFrame = 1000;
constexpr int kRugButtonX = 540, kRugButtonY = 1272;
constexpr int kRugX = 340, kRugY = 1464;  // on the rug's outer ring

class StoryAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() / ("kashi_story_run_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }

  // A run on a fresh data folder, so every run is a first start; a game server that refuses at once.
  int Run(const std::string& script, int frames, const fs::path& screenshot) {
    fs::remove_all(_dir / "data");
    return shared_test::RunKashi({_dir / "data", frames, "http://127.0.0.1:1", script, screenshot, _dir});
  }
  static std::string Taps(int from, int to, int every, int x, int y) {
    std::string script;
    for (int frame = from; frame <= to; frame += every)
      script += std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return script;
  }
  static fs::path Shot(const std::string& name) { return fs::path(KASHI_BINARY).parent_path() / name; }
  static bool Red(const engine::Texture& shot, int x, int y) {
    const uint32_t rgb = shot.pixels[static_cast<size_t>(y) * shot.width + x];
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return r > 170 && g < 100 && b < 90;
  }
  std::string Log() {
    std::ifstream in(_dir / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path _dir;
};

TEST_F(StoryAppTest, AFirstRunSeesTheIntroAndPaysTheRugWithItsStarsToSeeItRestored) {
  const std::string intro = Taps(kIntroFrom, kIntroTo, 60, kBlankX, kBlankY);
  // The intro tapped through: the Decoration page, the rug still broken, the stars still two.
  ASSERT_EQ(Run(intro, kRugButtonFrame, Shot("story_app_after_intro.png")), 0) << Log();
  {
    engine::SqlitePrefs prefs((_dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("TaskScenarioIntroScenario-0", 0), 1) << "the intro played to its end";
    EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 2) << "the first run's grant";
    EXPECT_EQ(prefs.GetInt("TaskScenario0-0", 0), 0);
  }
  auto before = platform::ReadPng(Shot("story_app_after_intro.png").string());
  ASSERT_TRUE(before);
  EXPECT_FALSE(Red(*before, kRugX, kRugY)) << "the broken rug is grey";

  // Then the rug's button, and its scenario tapped through.
  const std::string task = intro + Taps(kRugButtonFrame, kRugButtonFrame, 1, kRugButtonX, kRugButtonY) +
                           Taps(kRugButtonFrame + 90, kRugButtonFrame + 450, 60, kBlankX, kBlankY);
  ASSERT_EQ(Run(task, kRugButtonFrame + 600, Shot("story_app_rug_restored.png")), 0) << Log();
  {
    engine::SqlitePrefs prefs((_dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 1) << "the rug costs one of the two";
    EXPECT_EQ(prefs.GetInt("TaskScenario0-0", 0), 1) << "paid once, with its cost";
  }
  auto after = platform::ReadPng(Shot("story_app_rug_restored.png").string());
  ASSERT_TRUE(after);
  EXPECT_TRUE(Red(*after, kRugX, kRugY)) << "the restored rug is red";
}

}  // namespace
}  // namespace story_test
