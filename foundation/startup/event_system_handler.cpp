/*
 * Registers the first copy and keeps it across scene loads; a later copy destroys itself and never
 * registers.
 */
#include "foundation/startup/event_system_handler.h"

#include "foundation/services/foundation_services.h"

namespace foundation {

void EventSystemHandler::Awake() {
  if (FoundationServices::EventSystemHandler()) {
    engine::Destroy(&gameObject());
    return;
  }
  FoundationServices::EventSystemHandler() = this;
  engine::DontDestroyOnLoad(&gameObject());
}

}  // namespace foundation
