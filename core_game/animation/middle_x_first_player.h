/*
 * Gives tiles a fall time that grows with their distance from column 0, the same on both sides.
 */
#pragma once
#include <cstdlib>

#include "core_game/animation/base_falling_animation.h"

namespace core_game {

// From the middle column out to both edges.
class MiddleXFirstPlayer : public BaseFallingAnimation {
 public:
  static constexpr const char* kFullName =
      "Features.CoreGame.Script.HumbleObject.Animation.MiddleXFirstPlayer";

  engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                         int layerNumber) override {
    // Before the spread, x = 0 gives 12 / 8 = 1.5 seconds and x = 4 or -4 gives 2.5.
    return PlayFallAnimation(transform, kFallDistance, Spread((2 * std::abs(x) + 12) / 8.0f));
  }
};

}  // namespace core_game
