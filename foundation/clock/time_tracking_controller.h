#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// Drives the game clock from the engine's fixed steps: one tick per whole second accumulated, the
// rest of the second dropped, so paused time (no fixed steps) never advances the clock. One instance
// lives for the whole run; the boot scene's later copies remove themselves.
class TimeTrackingController : public engine::Component {
 public:
  float timeElapsed() const { return _timeElapsed; }

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnApplicationQuit() override;

 private:
  float _timeElapsed = 0;
};

}  // namespace foundation
