#include "kashi_build_paths.h"
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/png_io.h"
#include "tests/story/past_the_intro.h"

namespace containers_test {
namespace {

namespace fs = std::filesystem;

class AppScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: CTest runs the tests of this program side by side, and other
    // checkouts on the machine may run the same test at the same time.
    _dir = fs::temp_directory_path() /
           ("kashi_app_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(::getpid()));
    fs::remove_all(_dir);
    story_testing::FreshDataPastTheIntro(_dir / "data");
  }
  void TearDown() override { fs::remove_all(_dir); }
  int Run(const std::string& arguments) {
    const std::string command = std::string(KASHI_BINARY) + " --headless --data-dir " +
                                (_dir / "data").string() + " " + arguments + " > " +
                                (_dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path _dir;
};

// Rows from the top; 0xRRGGBB of the shot's pixel.
uint32_t Rgb(const engine::Texture& shot, int x, int y) {
  return shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF;
}

TEST_F(AppScenesTest, TheGameOpensTheBootSceneWhichSwitchesToTheMainMenu) {
  const std::string early = (_dir / "early.png").string(), late = (_dir / "late.png").string();
  // The splash clip takes the first 2.5 s (150 frames); the switch then fades the loading screen in.
  ASSERT_EQ(Run("--frames 190 --screenshot " + early), 0);
  ASSERT_EQ(Run("--frames 300 --screenshot " + late), 0);
  auto loading = platform::ReadPng(early);
  auto menu = platform::ReadPng(late);
  ASSERT_TRUE(loading && menu);
  EXPECT_EQ(Rgb(*loading, 20, 20), 0x22395Bu) << "the loading screen, shown for the start-up's switch";
  EXPECT_EQ(Rgb(*menu, 540, 960), 0xF6E7C8u) << "the main menu, once the loading screen has gone";
}

TEST_F(AppScenesTest, TheShowcaseStaysReachableByName) {
  EXPECT_EQ(Run("--scene showcase --frames 2"), 0);
  EXPECT_EQ(Run("--scene CoreGame --frames 2"), 0);
  EXPECT_EQ(Run("--scene nowhere --frames 2"), 2);
}

}  // namespace
}  // namespace containers_test
