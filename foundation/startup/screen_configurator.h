#pragma once

namespace foundation {

// Portrait, and the display's own refresh rate capped at 120 frames a second: faster screens would
// spend the battery on frames nobody sees.
class ScreenConfigurator {
 public:
  static constexpr int kMaxFrameRate = 120;

  static void DoConfig() { FetchFrameRate(); }
  static void FetchFrameRate();
};

// The same configuration, applied by each scene's container when its scene is created.
class MainMenuConfigurator {
 public:
  static void DoConfig() { ScreenConfigurator::FetchFrameRate(); }
};

class CoreGameConfigurator {
 public:
  static void DoConfig() { ScreenConfigurator::FetchFrameRate(); }
};

}  // namespace foundation
