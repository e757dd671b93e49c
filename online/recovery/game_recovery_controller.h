#pragma once
#include "platform/engine/game_object.h"

namespace online {

// Of the main-menu scene: starts both recovery checks when it is created, without waiting for either.
// The scene's container must have made the recovery manager before (it is created first).
class GameRecoveryController : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace online
