#pragma once
#include <functional>

#include "core_game/animation/i_level_init_animator.h"

namespace core_game {

// The one motion every intro shares: a tile dropped from far above onto its cell. The patterns differ
// only in how long each tile takes, so the landing order comes from the fall times alone.
class BaseFallingAnimation : public ILevelInitAnimator {
 public:
  // Far above any screen, so each tile enters the view at its own speed.
  static constexpr int kFallDistance = 12000;
  static constexpr float kBounceOvershoot = 0.5f;

  // Raises the tile by `fallDistance` and drops it back to where it was over `duration` seconds of
  // unscaled time (a paused game still sees its board arrive), with a small bounce past the cell.
  // Done when it has landed, or when something else takes the tile over and kills the fall (the tile
  // bar does when the tile is tapped on its way down). `onComplete` runs only after a full landing.
  static engine::Task<> PlayFallAnimation(engine::Ref<engine::RectTransform> transform, int fallDistance,
                                          float duration, std::function<void()> onComplete = {});

 protected:
  // A fall time drawn in [t, 1.04 t], so tiles of one row or layer do not land in lockstep.
  static float Spread(float t);
};

}  // namespace core_game
