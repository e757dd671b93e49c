#include "foundation/clock/time_tracking_controller.h"

#include <cmath>

#include "foundation/clock/time_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/time.h"

namespace foundation {
namespace {
// The world's clock is a sum of frame times; fifty frames of 0.02 s may land a hair below one second.
constexpr double kSumTolerance = 1e-9;
}  // namespace

void TimeTrackingController::Awake() {
  if (FoundationServices::TimeTrackingController()) {
    engine::Destroy(&gameObject());
    return;
  }
  FoundationServices::TimeTrackingController() = this;
  engine::DontDestroyOnLoad(&gameObject());
  _countedFrom = engine::Time::realtimeSinceStartup();
  FoundationServices::TimeManager()->InitTime();
}

double TimeTrackingController::CountedSeconds() const {
  const double until = _pausedAt >= 0 ? _pausedAt : engine::Time::realtimeSinceStartup();
  return until - _countedFrom;
}

double TimeTrackingController::timeElapsed() const {
  return CountedSeconds() - static_cast<double>(_secondsTicked);
}

void TimeTrackingController::FixedUpdate() {
  const auto due = static_cast<int64_t>(std::floor(CountedSeconds() + kSumTolerance));
  while (_secondsTicked < due) {
    // Counted before the callbacks run: one that throws must not make the next step tick this second again.
    ++_secondsTicked;
    // Whichever clock the container holds now: a restart replaces it while this driver lives on.
    FoundationServices::TimeManager()->SyncTimePerSecond();
  }
}

void TimeTrackingController::OnApplicationPause(bool paused) {
  const double now = engine::Time::realtimeSinceStartup();
  if (paused && _pausedAt < 0) {
    _pausedAt = now;
  } else if (!paused && _pausedAt >= 0) {
    _countedFrom += now - _pausedAt;
    _pausedAt = -1;
  }
}

void TimeTrackingController::OnApplicationQuit() {
  FoundationServices::TimeManager()->SaveTime();
}

}  // namespace foundation
