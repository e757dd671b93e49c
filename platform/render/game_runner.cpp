#include "platform/render/game_runner.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "kashi_build_paths.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/outside_wait.h"
#include "platform/engine/prefs.h"
#include "platform/render/desktop_window.h"
#include "platform/render/font_library.h"
#include "platform/render/input_script.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/text_measurer.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Fail(const std::string& message) {
  std::fprintf(stderr, "kashi: %s\n", message.c_str());
}

// Why the game cannot start from the assets folder `dir`: it is missing, or lacks a configuration
// asset of those the build ships (the first, in name order). Empty when it is complete.
std::string MissingAssets(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "the assets folder " + dir.string() + " does not exist";
  const fs::path shipped = fs::path(KASHI_ASSET_DIR) / "config";
  std::vector<fs::path> needed;
  for (const auto& entry : fs::directory_iterator(shipped, ec))
    if (entry.is_regular_file()) needed.push_back(entry.path().filename());
  std::sort(needed.begin(), needed.end());
  for (const fs::path& name : needed)
    if (!fs::is_regular_file(dir / "config" / name, ec))
      return "the assets folder " + dir.string() + " lacks " + (fs::path("config") / name).string();
  return "";
}

}  // namespace

int GameRunner::Stop(const std::string& message) {
  Fail(message);
  if (!_options.headless) DesktopWindow::ShowError("kashi: " + message, _window.get());
  return 1;
}

GameRunner::GameRunner(LaunchOptions options) : _options(std::move(options)) {}

GameRunner::~GameRunner() {
  _world.onRender = nullptr;
  _renderer.reset();
  engine::Debug::SetLogFile("");
  if (_dataFolderLock >= 0) ::close(_dataFolderLock);
}

int GameRunner::Prepare() {
  std::error_code ec;
  fs::create_directories(_options.dataDir, ec);
  if (ec) {
    Fail("cannot create the data folder " + _options.dataDir + ": " + ec.message());
    return 1;
  }
  // One game per data folder: a second one would write over the first one's progress. Taken before
  // anything in the folder is opened, and let go by the system however the game ends.
  const fs::path lockPath = fs::path(_options.dataDir) / "kashi.lock";
  _dataFolderLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (_dataFolderLock < 0 || ::flock(_dataFolderLock, LOCK_EX | LOCK_NB) != 0) {
    Fail("the data folder " + _options.dataDir + " is in use by another kashi; close that game first");
    return 1;
  }
  engine::Debug::SetLogFile((fs::path(_options.dataDir) / "kashi.log").string());
  // Before the store opens: a game without its assets must not touch the player's data.
  if (std::string missing = MissingAssets(_options.assetsDir.empty() ? KASHI_ASSET_DIR : _options.assetsDir);
      !missing.empty())
    return Stop(missing);
  try {
    _world.SetPrefs(
        std::make_unique<engine::SqlitePrefs>((fs::path(_options.dataDir) / "prefs.db").string()));
  } catch (const std::exception& e) {
    return Stop(e.what());
  }
  if (!_options.assetsDir.empty()) _world.assets().SetRoots({_options.assetsDir, KASHI_GENERATED_ASSET_DIR});
  // Fonts are looked for in the asset roots too, the first root winning.
  const auto& roots = _world.assets().Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    FontLibrary::Shared().AddSearchDirectory(it->string());
  InstallTextMeasurer();

  if (_options.headless) {
    _renderer = std::make_unique<NullRenderer>();
  } else {
    std::string why;
    _window = DesktopWindow::Open(_options.windowWidth, _options.windowHeight, why);
    if (!_window) {
      Fail("no display to open the game window on (" + why +
           "). Set DISPLAY to a running X server, or run with --headless to play without a window.");
      return kNoDisplay;
    }
  }
  return 0;
}

int GameRunner::Run(const std::function<void(engine::World&)>& boot) {
  std::vector<ScriptedInput> script;
  if (!_options.inputScript.empty()) {
    std::ifstream in(_options.inputScript);
    std::string error;
    std::optional<std::vector<ScriptedInput>> parsed;
    if (!in || !(parsed = ParseInputScript(in, error))) {
      Fail("input script " + _options.inputScript + ": " + (in ? error : "cannot be read"));
      return 1;
    }
    script = std::move(*parsed);
  }
  if (int code = Prepare(); code != 0) return code;

  const int shotFrame = _options.screenshot.empty() ? -1 : (_options.frames > 0 ? _options.frames : 1);
  bool shotFailed = false;
  Renderer* renderer = _window ? static_cast<Renderer*>(_window.get()) : _renderer.get();
  _world.onRender = [&] {
    renderer->Render(_world);
    if (_frame != shotFrame) return;
    OffscreenRenderer shot(1080, 1920);
    shot.Render(_world);
    if (shot.WritePng(_options.screenshot))
      engine::Debug::Log("screenshot of frame " + std::to_string(_frame) + " written to " +
                         _options.screenshot);
    else
      shotFailed = true;
  };

  // A headless run has no display of its own: it reports the pace it was asked to keep.
  const int refreshRate = _window ? _window->RefreshRate() : 0;
  _world.screen().refreshRate = refreshRate > 0 ? refreshRate : std::max(1, _options.targetFrameRate);

  if (beforeBoot) beforeBoot();
  boot(_world);

  // The game may ask for another pace at any frame (each scene sets its own cap).
  auto frameTimeNow = [this] {
    const int asked = _world.screen().targetFrameRate;
    return 1.0 / std::max(1, asked > 0 ? asked : _options.targetFrameRate);
  };
  auto last = Clock::now();
  auto next = last;
  while (true) {
    ++_frame;
    if (_window) _window->PumpEvents(_world);
    QueueScriptedInput(script, _frame, _world);
    // Headless runs keep an exact clock so that replays repeat; a window follows the wall clock, with long
    // stalls (a dragged window) counted as one slow frame.
    const double frameTime = frameTimeNow();
    double dt = frameTime;
    double realDt = frameTime;
    if (_window) {
      const auto now = Clock::now();
      if (_frame > 1) {
        realDt = std::chrono::duration<double>(now - last).count();
        dt = std::min(0.1, realDt);
      }
      last = now;
    }
    // The stall still counts for the world's real-time clock, which the game clock and the delays keep.
    _world.Step(dt, realDt);
    if (afterFrame) afterFrame();
    if (const std::string& why = _world.prefs().writeFailure(); !why.empty())
      return Stop("the player's progress can no longer be saved (" + why + "), so the game stops here");
    if (shotFailed) {
      Fail("cannot write the screenshot " + _options.screenshot);
      return 1;
    }
    if (_world.quitRequested()) break;
    if (_options.frames > 0 && _frame >= _options.frames) {
      // The game hears of the quit (and saves what it saves then) in one last, undrawn frame.
      _world.onRender = nullptr;
      _world.QueueQuit();
      _world.Step(dt);
      break;
    }
    // A window, and a headless run with no end, keep time with the clock; a counted headless run (a
    // test, a screenshot) goes as fast as it can, but for the frames it spends waiting on the network.
    if (_window || _options.frames == 0 || engine::OutsideWait::Any()) {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime));
      const auto now = Clock::now();
      if (next > now)
        std::this_thread::sleep_until(next);
      else
        next = now;  // running late: do not try to catch up
    }
  }
  _world.onRender = nullptr;
  return 0;
}

}  // namespace platform
