#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/world.h"
#include "platform/render/launch_options.h"

namespace platform {

class Renderer;
class DesktopWindow;

// Runs the game as the command line asks: sets up the data folder (preferences, log), assets and fonts,
// opens the window (or runs headless), then steps frames, replaying scripted input, taking the
// screenshot and stopping after the frames asked for or when the player quits.
class GameRunner {
 public:
  static constexpr int kNoDisplay = 2;

  explicit GameRunner(LaunchOptions options);
  ~GameRunner();
  GameRunner(const GameRunner&) = delete;
  GameRunner& operator=(const GameRunner&) = delete;

  // `boot` registers the scenes and loads the first. Returns the process exit code: 0, 1 when the
  // data folder (missing, or in use by another game), the input script or the screenshot fails,
  // kNoDisplay when no window can be opened.
  int Run(const std::function<void(engine::World&)>& boot);

  engine::World& world() { return _world; }
  // Called once the data folder, assets and window are ready, before `boot` (to open the sound device).
  std::function<void()> beforeBoot;
  // Called after every frame (the audio device's pump, for one).
  std::function<void()> afterFrame;
  // Frames stepped so far.
  int frame() const { return _frame; }

 private:
  int Prepare();
  // Ends the game on what it cannot go on with: the message on stderr and, in a windowed run, in a box
  // the player closes. The exit code.
  int Stop(const std::string& message);
  LaunchOptions _options;
  engine::World _world;
  std::unique_ptr<DesktopWindow> _window;
  std::unique_ptr<Renderer> _renderer;
  int _frame = 0;
  int _dataFolderLock = -1;
};

}  // namespace platform
