/*
 * Registers the newest camera handler in the services, after destroying the camera object of the
 * one it replaces.
 */
#include "foundation/startup/camera_handler.h"

#include "foundation/services/foundation_services.h"

namespace foundation {

void CameraHandler::Awake() {
  if (foundation::CameraHandler* previous = FoundationServices::CameraHandler().Get();
      previous && previous != this)
    engine::Destroy(previous->CameraObject());
  FoundationServices::CameraHandler() = this;
}

}  // namespace foundation
