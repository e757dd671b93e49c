#pragma once
#include <optional>
#include <string>

namespace platform {

// The game binary's command line.
struct LaunchOptions {
  bool headless = false;
  std::string dataDir;  // prefs.db and kashi.log live here
  int frames = 0;       // 0: run until the player quits
  std::string screenshot;
  std::string inputScript;
  int windowWidth = 540, windowHeight = 960;
  std::string assetsDir;
  std::string scene;  // empty: the scene at build index 0
  int level = -1;     // the core game's level (0-based) to play; -1: the player's current one
  std::string server;  // empty: the configured game server
  bool dev = false;  // offer the developer options panel and tools
  bool help = false;
  int targetFrameRate = 60;
};

// $XDG_DATA_HOME/kashi, else ~/.local/share/kashi.
std::string DefaultDataDir();

// Null, with a message in `error`, for an unknown flag or a bad value.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv, std::string& error);

extern const char* const kLaunchUsage;

}  // namespace platform
