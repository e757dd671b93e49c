#include "foundation/clock/time_tracking_controller.h"

#include "foundation/clock/time_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/time.h"

namespace foundation {

void TimeTrackingController::Awake() {
  if (FoundationServices::TimeTrackingController()) {
    engine::Destroy(&gameObject());
    return;
  }
  FoundationServices::TimeTrackingController() = this;
  engine::DontDestroyOnLoad(&gameObject());
  FoundationServices::TimeManager()->InitTime();
}

void TimeTrackingController::FixedUpdate() {
  // Single precision on purpose: 0.3 s steps reach 1.0 on the fourth step, never on the third.
  _timeElapsed += engine::Time::deltaTime();
  if (_timeElapsed >= 1.0f) {
    // Whichever clock the container holds now: a restart replaces it while this driver lives on.
    FoundationServices::TimeManager()->SyncTimePerSecond();
    _timeElapsed = 0;
  }
}

void TimeTrackingController::OnApplicationQuit() {
  FoundationServices::TimeManager()->SaveTime();
}

}  // namespace foundation
