/*
 * Creates the live-ops services, handing each a reference to this container, and marks the shared
 * token false when the container is destroyed. Holders of the token keep the flag itself alive, so
 * they can still test it afterwards.
 */
#include "live_ops/containers/live_ops_sub_container.h"

#include "live_ops/events/event_activator.h"
#include "live_ops/events/event_button_activation_view.h"
#include "live_ops/events/event_button_activator.h"
#include "live_ops/events/event_popup_player.h"
#include "live_ops/progress/event_progress_manager.h"

namespace live_ops {

LiveOpsSubContainer::LiveOpsSubContainer() {
  Init();
}

LiveOpsSubContainer::~LiveOpsSubContainer() {
  *_alive = false;
}

void LiveOpsSubContainer::Init() {
  if (_initialized) return;
  // The services are made one after another, so a constructor that looks at the container finds
  // the later ones still null.
  EventProgressManager = std::make_shared<live_ops::EventProgressManager>(*this);
  EventPopupPlayer = std::make_shared<live_ops::EventPopupPlayer>(*this);
  EventActivator = std::make_shared<live_ops::EventActivator>(*this);
  EventButtonActivator = std::make_shared<live_ops::EventButtonActivator>(*this);
  EventModelCollection.Clear();
  TrackerProgressCollection.Clear();
  _initialized = true;
}

}  // namespace live_ops
