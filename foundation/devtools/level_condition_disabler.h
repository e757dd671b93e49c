#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// Keeps a piece of interface hidden until the player has reached a level: its object deactivates
// itself when created while the player's level progress (PlayerScore) is below `level`.
class LevelConditionDisabler : public engine::Component {
 public:
  int level = 0;

 protected:
  void Awake() override;
};

}  // namespace foundation
