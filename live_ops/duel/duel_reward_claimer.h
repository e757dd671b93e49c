#pragma once
#include "platform/engine/game_object.h"

namespace live_ops {

// Part of the main-menu scene: rewards a duel owes the player and never showed (the process was
// killed before the claim, or the popup went with its scene) are paid when the menu opens.
class DuelRewardClaimer : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace live_ops
