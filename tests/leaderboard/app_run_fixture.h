#pragma once
// The game binary on a data folder of its own, past the first room's intro, against the fixture's
// devserver with the developer options on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "tests/leaderboard/leaderboard_fixture.h"
#include "tests/story/past_the_intro.h"

namespace leaderboardtest {

// Screen points from the top left of the 1080 × 1920 frame, well after the menu is up. Frames run as fast
// as they draw, so a run that waits for the server goes on long enough by the machine's clock.
inline constexpr const char* kLeaderboardTab = "450 tap 344 1805\n";

// From `frame`: the DEV corner, PlayerScore's +1 stepper four times (the shipped minimum level is 4), the
// DEV corner again.
inline std::string RaiseLevelToTheMinimum(int frame) {
  std::string script = std::to_string(frame) + " tap 85 45\n";
  for (int i = 1; i <= 4; ++i) script += std::to_string(frame + 4 + 6 * i) + " tap 860 270\n";
  return script + std::to_string(frame + 40) + " tap 85 45\n";
}

class AppRunTest : public ServerTest {
 protected:
  explicit AppRunTest(const std::string& name) {
    _dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    story_testing::FreshDataPastTheIntro(_dir / "data");
  }
  ~AppRunTest() override { std::filesystem::remove_all(_dir); }

  // The binary's exit code; the last frame is drawn into `screenshot`. `data` is the player's data folder
  // when not the fixture's own.
  int Run(const std::string& script, int frames, const std::filesystem::path& screenshot,
          const std::filesystem::path& data = {}) {
    std::ofstream(_dir / "input.txt") << script;
    const std::string cmd =
        std::string("env KASHI_SERVER_KEY=") + gatewaytest::kServerKey +
        " '" KASHI_BINARY "' --headless --dev --server http://127.0.0.1:" + std::to_string(_server->Port()) +
        " --data-dir '" + (data.empty() ? _dir / "data" : data).string() + "' --frames " +
        std::to_string(frames) + " --input '" + (_dir / "input.txt").string() + "' --screenshot '" +
        screenshot.string() + "' 2>'" + (_dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() const { return Read(_dir / "stderr.txt"); }
  std::string Log() const { return Read(_dir / "data/kashi.log"); }
  // Where the pictures the closing note describes go: beside the binary, never the sources.
  static std::filesystem::path Shot(const std::string& name) {
    return std::filesystem::path(KASHI_BINARY).parent_path() / name;
  }
  engine::SqlitePrefs Store() const { return engine::SqlitePrefs((_dir / "data/prefs.db").string()); }

  std::filesystem::path _dir;

 private:
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace leaderboardtest
