#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The display as the game sees it: what the device reports (its refresh rate) and what the game asks
// for (orientation, frame rate). The platform fills in the refresh rate and paces frames by the target.
struct ScreenState {
  int refreshRate = 60;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  // -1: the platform's own pace.
  int targetFrameRate = -1;
};

// Static view of the current world's display.
class Screen {
 public:
  static int currentRefreshRate();
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
};

class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
