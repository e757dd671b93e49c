#pragma once
// Level-end scene tests that also run the game binary on a data folder of their own, replaying a script
// of taps worked out in the harness.
#include "kashi_build_paths.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core_game/model/level_config.h"
#include "tests/levelend/level_end_fixture.h"
#include "tests/story/past_the_intro.h"

namespace levelend_test {

class BinaryRunTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("kashi_levelend_run_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    story_testing::FreshDataPastTheIntro(dir / "data");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    LevelEndTest::TearDown();
  }

  // The binary's exit code, or -1 when it did not exit normally.
  int Run(const std::string& script, int frames, const std::string& screenshot = "",
          const std::string& extraArgs = "") {
    const std::filesystem::path input = dir / "input.txt";
    std::ofstream(input) << script;
    std::string cmd = "'" KASHI_BINARY "' --headless --frames " + std::to_string(frames) + " --input '" +
                      input.string() + "' --data-dir '" + (dir / "data").string() + "'";
    if (!screenshot.empty()) cmd += " --screenshot '" + screenshot + "'";
    if (!extraArgs.empty()) cmd += " " + extraArgs;
    cmd += " 2>'" + (dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Whether a tile of `layer` at `cell` lies under a tile of a higher layer (within one cell each way).
  static bool CoveredFromAbove(const core_game::LevelConfig& level, int layer,
                               const core_game::TileGridPosition& cell) {
    for (int above = layer + 1; above < level.GetLayerNumber(); ++above)
      for (const auto& o : level.layers[above].tiles)
        if (std::abs(o.tileGridPosition.x - cell.x) <= 1 && std::abs(o.tileGridPosition.y - cell.y) <= 1)
          return true;
    return false;
  }

  std::filesystem::path dir;
};

}  // namespace levelend_test
