#pragma once
#include "platform/engine/game_object.h"

namespace core_game {

// Starts the level when the core-game scene is created (after the scene's container, whose level
// services it uses), and charges a heart for leaving the app in the middle of a level. A level that
// cannot be started (a level file the loader refuses) is no level at all: the player is told so and
// goes back to the main menu, and nothing is charged.
class LevelController : public engine::Component {
 public:
  static constexpr const char* kRefusedTitle = "خطا!!";
  static constexpr const char* kRefusedText =
      "این مرحله باز نشد! برمی‌گردیم به منوی اصلی.";

  bool IsLevelRefused() const { return _levelRefused; }

 protected:
  void Awake() override;
  // A pause while the level is being played takes a heart; the resume gives back the heart that pause
  // took, and nothing when it took none (the level was over, the hearts were unlimited or none were
  // left).
  void OnApplicationPause(bool paused) override;

 private:
  void RefuseLevel();

  bool _heartTakenByPause = false;
  bool _levelRefused = false;
};

}  // namespace core_game
