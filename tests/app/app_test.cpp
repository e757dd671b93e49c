#include "kashi_build_paths.h"
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "content/showcase/showcase_scene.h"
#include "platform/engine/outside_wait.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/render/game_runner.h"
#include "platform/render/png_io.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int code = -1;
  std::string err;
};

// Runs the game binary with `args` (after `env`, e.g. "env -u DISPLAY"), capturing stderr.
Result RunKashi(const fs::path& dir, const std::string& args, const std::string& env = "") {
  const fs::path errFile = dir / "stderr.txt";
  const std::string cmd = env + " '" KASHI_BINARY "' " + args + " --data-dir '" + (dir / "data").string() +
                          "' 2>'" + errFile.string() + "' >/dev/null";
  Result r;
  const int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  return r;
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kashi_app_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  fs::path dir;
};

// The showcase button sits 420 units below the centre: at (540, 1380) counted from the top.
constexpr const char* kTapButtonTwice = "# two taps on the button\n3 tap 540 1380\n6 tap 540 1380\n";

TEST_F(AppTest, HeadlessScreenshotIsAFullSizePicture) {
  Result r = RunKashi(dir, "--headless --frames 5 --screenshot '" + (dir / "shot.png").string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  auto shot = platform::ReadPng((dir / "shot.png").string());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 1080);
  EXPECT_EQ(shot->height, 1920);
  std::set<uint32_t> colours(shot->pixels.begin(), shot->pixels.end());
  EXPECT_GT(colours.size(), 50u) << "a blank or flat picture";
  // The player's data folder holds the preferences and the log.
  EXPECT_TRUE(fs::exists(dir / "data/prefs.db"));
  EXPECT_TRUE(fs::exists(dir / "data/kashi.log"));
}

TEST_F(AppTest, ReplayedTapsChangeTheButtonOnTheScreenshot) {
  const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
  ASSERT_EQ(RunKashi(dir, "--headless --scene showcase --frames 10 --screenshot '" + before + "'").code, 0);
  Result r = RunKashi(dir, "--headless --scene showcase --frames 10 --screenshot '" + after + "' --input '" +
                               Write("taps.txt", "3 tap 540 1380\n").string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  auto a = platform::ReadPng(before), b = platform::ReadPng(after);
  ASSERT_TRUE(a && b);
  // The button (centre 540, 1380 from the top, 560 × 170) changed; the title above did not.
  int changed = 0, titleChanged = 0;
  for (int y = 1300; y < 1460; ++y)
    for (int x = 270; x < 810; ++x) changed += a->pixels[y * 1080 + x] != b->pixels[y * 1080 + x];
  for (int y = 300; y < 500; ++y)
    for (int x = 0; x < 1080; ++x) titleChanged += a->pixels[y * 1080 + x] != b->pixels[y * 1080 + x];
  EXPECT_GT(changed, 5000);
  EXPECT_EQ(titleChanged, 0);
}

TEST_F(AppTest, ReplayInProcessCountsTapsOnTheShowcaseButton) {
  platform::LaunchOptions o;
  o.headless = true;
  o.frames = 10;
  o.dataDir = (dir / "data").string();
  o.inputScript = Write("taps.txt", kTapButtonTwice).string();
  platform::GameRunner runner(o);
  ASSERT_EQ(runner.Run([](engine::World& w) {
    content::RegisterShowcaseScene(w.scenes());
    w.scenes().LoadScene("Showcase");
  }),
            0);
  EXPECT_EQ(runner.frame(), 10);
  auto* button = runner.world().scenes().GetActiveScene()->Find("Canvas/Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponent<content::ShowcaseCounter>()->taps(), 2);
  EXPECT_EQ(button->transform().Find("Label")->gameObject().GetComponent<engine::Text>()->text,
            "ضربه‌ها: ۲");
  EXPECT_EQ(button->GetComponent<engine::Image>()->color, engine::Color::White()) << "two taps: colour back";
}

// A counted headless run races its frames, but while the game waits on the network it keeps the wall
// clock: the frames an answer costs are the player's, however loaded the machine.
TEST_F(AppTest, ACountedRunKeepsTheWallClockWhileTheGameWaitsOutside) {
  platform::LaunchOptions o;
  o.headless = true;
  o.frames = 30;
  o.dataDir = (dir / "data").string();
  platform::GameRunner runner(o);
  const auto start = std::chrono::steady_clock::now();
  {
    engine::OutsideWait exchange;
    ASSERT_EQ(runner.Run([](engine::World& w) {
      content::RegisterShowcaseScene(w.scenes());
      w.scenes().LoadScene("Showcase");
    }),
              0);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.9 * 30 / o.targetFrameRate);
}

TEST_F(AppTest, WithoutDisplayTheGameSaysSoAndExitsWithTwo) {
  Result r = RunKashi(dir, "--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(AppTest, WindowRunsFramesOnAnInvisibleDisplay) {
  // SDL's offscreen video driver, asked for by name, stands in for a display. Its EGL probe leaks in
  // the system's driver, which the sanitizer build would report as ours.
  Result r = RunKashi(dir, "--frames 3 --window 270x480 --screenshot '" + (dir / "w.png").string() + "'",
                      "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("window 270x480"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir / "w.png"));
}

TEST_F(AppTest, BadCommandLinesAndScriptsAreRefusedPlainly) {
  struct Case {
    std::string args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"--headless --frames x", 2, "--frames needs"},
      {"--headless --window 540", 2, "--window needs"},
      {"--headless --bogus", 2, "unknown option --bogus"},
      {"--headless --frames 2 --input '" + Write("bad.txt", "1 tap 10\n").string() + "'", 1, "line 1"},
      {"--headless --frames 2 --input '" + (dir / "missing.txt").string() + "'", 1, "cannot be read"},
      {"--headless --frames 1 --screenshot '" + (dir / "no/such/dir/s.png").string() + "'", 1, "screenshot"},
      {"--headless --frames 5 --level 9999", 2, "--level 9999: the main list has levels 0 to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = RunKashi(dir, c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A second game on a data folder in use refuses to start and touches nothing there; the first plays on
// with its progress intact.
TEST_F(AppTest, ASecondGameOnAFolderInUseSaysSoAndChangesNothing) {
  fs::create_directories(dir / "data");
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    prefs.SetInt("PlayerScore", 5);
  }
  const std::string dataDir = (dir / "data").string();
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(KASHI_BINARY, KASHI_BINARY, "--headless", "--data-dir", dataDir.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The first game has the folder once its log is open.
  for (int i = 0; i < 200 && !fs::exists(dir / "data/kashi.log"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(dir / "data/kashi.log"));

  Result second = RunKashi(dir, "--headless --frames 5");
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.err.find("in use by another kashi"), std::string::npos) << second.err;
  EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first game plays on";
  ::kill(first, SIGTERM);
  ::waitpid(first, nullptr, 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 5);

  // Once the first has gone, the folder is free again.
  EXPECT_EQ(RunKashi(dir, "--headless --frames 5").code, 0);
}

}  // namespace
