#include "kashi_build_paths.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/prefs.h"

namespace fs = std::filesystem;

namespace {

// The game binary, replaying a tap on the DEV corner and then on PlayerCoin's +10 stepper; what the
// panel wrote is read back from the player's store.
int CoinsAfterReplay(const fs::path& dir, const std::string& flags) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "input.txt") << "3 tap 85 45\n6 tap 980 385\n";
  const std::string cmd = "'" KASHI_BINARY "' --headless --scene showcase --frames 10 --input '" +
                          (dir / "input.txt").string() + "' --data-dir '" + (dir / "data").string() + "' " +
                          flags + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return -1;
  engine::SqlitePrefs store((dir / "data" / "prefs.db").string());
  return store.GetInt("PlayerCoin", 0);
}

TEST(DevFlagAppTest, OnlyAGameStartedWithDevOpensThePanel) {
  const fs::path dir = fs::temp_directory_path() / ("kashi_dev_flag_" + std::to_string(::getpid()));
  EXPECT_EQ(CoinsAfterReplay(dir / "dev", "--dev"), 10);
  EXPECT_EQ(CoinsAfterReplay(dir / "plain", ""), 0);
  fs::remove_all(dir);
}

}  // namespace
