#include "kashi_build_paths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/png_io.h"

namespace fs = std::filesystem;

namespace {

// Runs the game binary on the splash scene and returns its exit code; stderr goes to err.txt.
class SplashAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kashi_splash_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int Run(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " '" KASHI_BINARY "' --scene splash --data-dir '" +
                            (dir / "data").string() + "' " + args + " >/dev/null 2>'" +
                            (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() const {
    std::ifstream in(dir / "err.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // 0xRRGGBB at (x, y) from the top-left.
  static uint32_t Rgb(const engine::Texture& shot, int x, int y) {
    return shot.pixels[y * shot.width + x] & 0xffffff;
  }
  static bool Near(uint32_t rgb, uint32_t want, int tolerance = 24) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((rgb >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance) return false;
    return true;
  }
  fs::path dir;
};

TEST_F(SplashAppTest, HeadlessScreenshotsFollowTheLogoAnimationAndThenTheClipFadesAway) {
  struct Shot {
    int frame;
    const char* what;
  };
  // At 60 frames a second the clip starts in the second frame and lasts 2.5 s, then fades for 0.5 s.
  const Shot shots[] = {{1, "black until the clip is prepared"},
                        {60, "the star and three rising tiles"},
                        {85, "the star as the tiles match"},
                        {240, "the scene once the popup has gone"}};
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.what);
    const std::string path = (dir / ("frame_" + std::to_string(s.frame) + ".png")).string();
    ASSERT_EQ(Run("--headless --frames " + std::to_string(s.frame) + " --screenshot '" + path + "'"), 0)
        << Err();
    auto shot = platform::ReadPng(path);
    ASSERT_TRUE(shot);
    const uint32_t centre = Rgb(*shot, 540, 806), corner = Rgb(*shot, 20, 20);
    switch (s.frame) {
      case 1:
        EXPECT_EQ(centre, 0u);
        EXPECT_EQ(corner, 0u);
        break;
      case 60:
      case 85:
        EXPECT_TRUE(Near(centre, 0xe9b949)) << std::hex << centre << ": the star's gold centre";
        EXPECT_TRUE(Near(corner, 0x141739, 16)) << std::hex << corner << ": the clip's indigo edge";
        break;
      default:
        EXPECT_EQ(corner, 0x22395Bu) << "the night-blue screen under the clip";
        EXPECT_EQ(centre, 0x22395Bu);
    }
  }
}

TEST_F(SplashAppTest, TheClipPlaysInAWindow) {
  // SDL's offscreen video driver stands in for a display; the window's own drawing path runs. A window
  // follows the wall clock (at most 0.1 s a frame), so by frame 30 the clip is showing and at most
  // fading: its indigo, neither the black before it nor the plain screen after it.
  const std::string path = (dir / "window.png").string();
  ASSERT_EQ(Run("--frames 30 --window 270x480 --screenshot '" + path + "'",
                // SDL keeps a few of its own allocations to the end of the process.
                "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0"),
            0)
      << Err();
  EXPECT_NE(Err().find("window 270x480"), std::string::npos) << Err();
  auto shot = platform::ReadPng(path);
  ASSERT_TRUE(shot);
  const uint32_t corner = Rgb(*shot, 20, 20);
  EXPECT_NE(corner, 0u);
  EXPECT_NE(corner, 0x22395Bu);
  EXPECT_GT(corner & 0xff, (corner >> 16) & 0xff) << std::hex << corner;
}

}  // namespace
