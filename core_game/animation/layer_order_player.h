#pragma once
#include "core_game/animation/base_falling_animation.h"

namespace core_game {

// Layer by layer from the bottom, every tile of a layer landing at the same moment.
class LayerOrderPlayer : public BaseFallingAnimation {
 public:
  static constexpr const char* kFullName = "Features.CoreGame.Script.HumbleObject.Animation.LayerOrderPlayer";

  engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                         int layerNumber) override {
    return PlayFallAnimation(transform, kFallDistance, (layerNumber + 8) / 8.0f);
  }
};

}  // namespace core_game
