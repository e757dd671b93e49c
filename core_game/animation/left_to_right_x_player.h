#pragma once
#include "core_game/animation/base_falling_animation.h"

namespace core_game {

// Column by column from the left, whatever the layer.
class LeftToRightXPlayer : public BaseFallingAnimation {
 public:
  static constexpr const char* kFullName =
      "Features.CoreGame.Script.HumbleObject.Animation.LeftToRightXPlayer";

  engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                         int layerNumber) override {
    return PlayFallAnimation(transform, kFallDistance, Spread((x + 9) / 8.0f));
  }
};

}  // namespace core_game
