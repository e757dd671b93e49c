#include "foundation/startup/event_system_handler.h"

#include "app/composition/main_container.h"

namespace foundation {

void EventSystemHandler::Awake() {
  if (MainContainer::EventSystemHandler()) {
    engine::Destroy(&gameObject());
    return;
  }
  MainContainer::EventSystemHandler() = this;
  engine::DontDestroyOnLoad(&gameObject());
}

}  // namespace foundation
