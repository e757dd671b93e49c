#include "live_ops/containers/live_ops_sub_container.h"

#include "live_ops/events/event_popup_player.h"

namespace live_ops {

LiveOpsSubContainer::LiveOpsSubContainer() {
  Init();
}

LiveOpsSubContainer::~LiveOpsSubContainer() = default;

void LiveOpsSubContainer::Init() {
  if (_isSetup) return;
  EventPopupPlayer = std::make_shared<live_ops::EventPopupPlayer>();
  _isSetup = true;
}

}  // namespace live_ops
