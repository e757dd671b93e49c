#pragma once
#include "core_game/animation/base_falling_animation.h"

namespace core_game {

// Row by row from the bottom of the board up.
class LowerYFirstPlayer : public BaseFallingAnimation {
 public:
  static constexpr const char* kFullName =
      "Features.CoreGame.Script.HumbleObject.Animation.LowerYFirstPlayer";

  engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                         int layerNumber) override {
    return PlayFallAnimation(transform, kFallDistance, Spread((y * 0.5f + 9) / 8));
  }
};

}  // namespace core_game
