#include "foundation/startup/camera_handler.h"

#include "foundation/containers/main_container.h"

namespace foundation {

void CameraHandler::Awake() {
  if (foundation::CameraHandler* previous = MainContainer::CameraHandler().Get();
      previous && previous != this)
    engine::Destroy(previous->CameraObject());
  MainContainer::CameraHandler() = this;
}

}  // namespace foundation
