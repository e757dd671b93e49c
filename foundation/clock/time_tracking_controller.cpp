#include "foundation/clock/time_tracking_controller.h"

#include "foundation/clock/time_manager.h"
#include "app/composition/main_container.h"
#include "platform/engine/time.h"

namespace foundation {

void TimeTrackingController::Awake() {
  if (MainContainer::TimeTrackingController()) {
    engine::Destroy(&gameObject());
    return;
  }
  MainContainer::TimeTrackingController() = this;
  engine::DontDestroyOnLoad(&gameObject());
  MainContainer::TimeManager()->InitTime();
}

void TimeTrackingController::FixedUpdate() {
  // Single precision on purpose: 0.3 s steps reach 1.0 on the fourth step, never on the third.
  _timeElapsed += engine::Time::deltaTime();
  if (_timeElapsed >= 1.0f) {
    // Whichever clock the container holds now: a restart replaces it while this driver lives on.
    MainContainer::TimeManager()->SyncTimePerSecond();
    _timeElapsed = 0;
  }
}

void TimeTrackingController::OnApplicationQuit() { MainContainer::TimeManager()->SaveTime(); }

}  // namespace foundation
