#pragma once
// The game binary on a data folder of its own, from a first start past the first room's intro, with a
// game server that refuses at once (nothing listens on port 1, whatever else runs on this machine).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "platform/engine/texture.h"
#include "tests/story/past_the_intro.h"

namespace home_test {

class HomeAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("kashi_home_run_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

  // The binary's exit code, or -1 when it did not exit normally. Each run starts from a fresh data
  // folder, to which `seed` may add before the start; the last frame is drawn into `screenshot`.
  int Run(const std::string& script, int frames, const std::filesystem::path& screenshot,
          const std::function<void(engine::SqlitePrefs&)>& seed = {}) {
    story_testing::FreshDataPastTheIntro(_dir / "data");
    if (seed) {
      engine::SqlitePrefs prefs(Store());
      seed(prefs);
    }
    const std::filesystem::path input = _dir / "input.txt";
    std::ofstream(input) << script;
    const std::string cmd = "'" KASHI_BINARY "' --headless --server http://127.0.0.1:1 --frames " +
                            std::to_string(frames) + " --input '" + input.string() + "' --data-dir '" +
                            (_dir / "data").string() + "' --screenshot '" + screenshot.string() + "' 2>'" +
                            (_dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The store the last run left.
  std::string Store() const { return (_dir / "data/prefs.db").string(); }
  std::string Log() const {
    std::ifstream in(_dir / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Where the pictures the closing notes describe go: beside the binary, never the sources.
  static std::filesystem::path Shot(const std::string& name) {
    return std::filesystem::path(KASHI_BINARY).parent_path() / name;
  }
  static uint32_t Rgb(const engine::Texture& shot, int x, int y) {
    return shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF;
  }

  std::filesystem::path _dir;
};

}  // namespace home_test
