#pragma once
#include "core_game/animation/i_level_init_animator.h"

namespace core_game {

// The levels' default intro. For now the tiles simply appear where they were placed; the falling
// patterns come later under the same name, so no level data has to change.
class RandomAnimationPlayer : public ILevelInitAnimator {
 public:
  static constexpr const char* kFullName =
      "Features.CoreGame.Script.HumbleObject.Animation.RandomAnimationPlayer";

  engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                         int layerNumber) override;
};

// Registers the intro animators that level data may name; safe to call more than once.
void RegisterLevelInitAnimators();

}  // namespace core_game
