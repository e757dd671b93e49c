#pragma once
#include <cstdlib>

#include "core_game/animation/base_falling_animation.h"

namespace core_game {

// From both edges in to the middle column. Its data name sits one namespace deeper than its
// siblings'; levels carry it that way.
class BorderXFirstPlayer : public BaseFallingAnimation {
 public:
  static constexpr const char* kFullName =
      "Features.CoreGame.Script.HumbleObject.Animation.Interface.BorderXFirstPlayer";

  engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                         int layerNumber) override {
    return PlayFallAnimation(transform, kFallDistance, Spread((14 - std::abs(x)) / 8.0f));
  }
};

}  // namespace core_game
