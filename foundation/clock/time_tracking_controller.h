#pragma once
#include <cstdint>

#include "platform/engine/game_object.h"

namespace foundation {

// Drives the game clock: one tick per whole second of the world's real time, counted from where the
// driver started rather than summed step by step, so no fraction of a second is ever dropped and a
// long frame counts in full. Time while the application is paused adds nothing. Ticks come in the
// fixed step. One instance lives for the whole run; the boot scene's later copies remove themselves.
class TimeTrackingController : public engine::Component {
 public:
  // Real time counted since the last tick, in seconds.
  double timeElapsed() const;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  double CountedSeconds() const;

  double _countedFrom = 0;  // the world's real time at which counting began, moved on past pauses
  double _pausedAt = -1;
  int64_t _secondsTicked = 0;
};

}  // namespace foundation
