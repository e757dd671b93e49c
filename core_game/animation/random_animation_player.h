#pragma once
#include <memory>
#include <vector>

#include "core_game/animation/base_falling_animation.h"

namespace core_game {

// The levels' default intro: one of the six patterns, drawn once when the level's animator is made,
// so a level keeps one pattern for all its tiles while the next level may get another.
class RandomAnimationPlayer : public BaseFallingAnimation {
 public:
  static constexpr const char* kFullName =
      "Features.CoreGame.Script.HumbleObject.Animation.RandomAnimationPlayer";

  RandomAnimationPlayer();

  engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                         int layerNumber) override;

  // The pattern this level plays.
  const ILevelInitAnimator& Current() const { return *_animators[_currentIndex]; }

 private:
  std::vector<std::unique_ptr<ILevelInitAnimator>> _animators;
  int _currentIndex = 0;
};

// Registers the intro animators that level data may name; safe to call more than once.
void RegisterLevelInitAnimators();

}  // namespace core_game
