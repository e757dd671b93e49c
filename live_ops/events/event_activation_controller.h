#pragma once
#include "platform/engine/game_object.h"

namespace live_ops {

// Part of the main-menu scene: each time the menu is made, the events are checked (not awaited, and
// not ended with the menu, so a check under way finishes even if the player leaves at once).
class EventActivationController : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace live_ops
