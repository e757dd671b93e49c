#pragma once
#include <functional>

namespace foundation {

// The screen's size in pixels as the platform reports it. The interface is laid out for a screen
// kReferenceWidth pixels wide; until the app installs the platform's source (a headless run has no
// screen) that is the width reported.
class ScreenMetrics {
 public:
  static constexpr int kReferenceWidth = 1080;

  static int Width();
  static void SetWidthSource(std::function<int()> source);
  // Screen width / kReferenceWidth.
  static float WidthFactor();
};

}  // namespace foundation
