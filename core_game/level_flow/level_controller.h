#pragma once
#include "platform/engine/game_object.h"

namespace core_game {

// Starts the level when the core-game scene is created (after the scene's container, whose level
// services it uses), and charges a heart for leaving the app in the middle of a level.
class LevelController : public engine::Component {
 protected:
  void Awake() override;
  // A pause while the level is being played takes a heart; the resume gives back the heart that pause
  // took, and nothing when it took none (the level was over, the hearts were unlimited or none were
  // left).
  void OnApplicationPause(bool paused) override;

 private:
  bool _heartTakenByPause = false;
};

}  // namespace core_game
