#include "foundation/startup/camera_handler.h"

#include "app/composition/main_container.h"

namespace foundation {

void CameraHandler::Awake() {
  if (foundation::CameraHandler* previous = MainContainer::CameraHandler().Get();
      previous && previous != this)
    engine::Destroy(previous->CameraObject());
  MainContainer::CameraHandler() = this;
}

}  // namespace foundation
