#pragma once
#include "core_game/animation/base_falling_animation.h"

namespace core_game {

// Layer by layer from the bottom, each layer sweeping in from the left.
class LayerAndLeftToRightXPlayer : public BaseFallingAnimation {
 public:
  static constexpr const char* kFullName =
      "Features.CoreGame.Script.HumbleObject.Animation.LayerAndLeftToRightXPlayer";

  engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                         int layerNumber) override {
    return PlayFallAnimation(transform, kFallDistance, Spread((x / 5.0f + layerNumber + 9) / 8));
  }
};

}  // namespace core_game
