#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  int64_t frameCount = 0;
  double time = 0;          // scaled seconds since the world started
  double unscaledTime = 0;  // unscaled seconds since the world started
  double fixedTime = 0;
  double realtimeSinceStartup = 0;  // the world's clock: manual in tests, the wall clock in the app
  bool inFixedStep = false;
};

// Static view of the current world's clock, as game code reads it.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static int64_t frameCount();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
};

}  // namespace engine
