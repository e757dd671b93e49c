#pragma once
#include "platform/engine/game_object.h"

namespace core_game {

// Starts the scene's bonus tally. Created after the level has loaded and after the bonus view, so the
// counters show the start.
class GameBonusController : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace core_game
