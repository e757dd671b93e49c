/*
 * Holds one instance of each falling pattern, picks one at construction and forwards every tile to
 * it. It also enters the patterns, and the random choice itself, in the class registry under their
 * full names. The two lists are separate, so a new pattern must be added to both to be drawn at
 * random and to be found by name.
 */
#include "core_game/animation/random_animation_player.h"

#include "core_game/animation/border_x_first_player.h"
#include "core_game/animation/layer_and_left_to_right_x_player.h"
#include "core_game/animation/layer_order_player.h"
#include "core_game/animation/left_to_right_x_player.h"
#include "core_game/animation/lower_y_first_player.h"
#include "core_game/animation/middle_x_first_player.h"
#include "foundation/utils/random.h"
#include "platform/engine/class_registry.h"

namespace core_game {

RandomAnimationPlayer::RandomAnimationPlayer() {
  _animators.push_back(std::make_unique<BorderXFirstPlayer>());
  _animators.push_back(std::make_unique<LayerAndLeftToRightXPlayer>());
  _animators.push_back(std::make_unique<LayerOrderPlayer>());
  _animators.push_back(std::make_unique<LowerYFirstPlayer>());
  _animators.push_back(std::make_unique<MiddleXFirstPlayer>());
  _animators.push_back(std::make_unique<LeftToRightXPlayer>());
  // Drawn after the list is filled because its size is the bound: an earlier draw would leave out
  // the patterns added later.
  _currentIndex = foundation::Random::Range(0, static_cast<int>(_animators.size()));
}

engine::Task<> RandomAnimationPlayer::Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                                              int layerNumber) {
  // Returns the chosen pattern's own task, so waiting on it waits for that tile's landing.
  return _animators[_currentIndex]->Execute(transform, x, y, layerNumber);
}

void RegisterLevelInitAnimators() {
  using engine::ClassRegistry;
  ClassRegistry::Register<ILevelInitAnimator, RandomAnimationPlayer>(RandomAnimationPlayer::kFullName);
  ClassRegistry::Register<ILevelInitAnimator, LayerOrderPlayer>(LayerOrderPlayer::kFullName);
  ClassRegistry::Register<ILevelInitAnimator, LayerAndLeftToRightXPlayer>(
      LayerAndLeftToRightXPlayer::kFullName);
  ClassRegistry::Register<ILevelInitAnimator, LeftToRightXPlayer>(LeftToRightXPlayer::kFullName);
  ClassRegistry::Register<ILevelInitAnimator, LowerYFirstPlayer>(LowerYFirstPlayer::kFullName);
  ClassRegistry::Register<ILevelInitAnimator, MiddleXFirstPlayer>(MiddleXFirstPlayer::kFullName);
  ClassRegistry::Register<ILevelInitAnimator, BorderXFirstPlayer>(BorderXFirstPlayer::kFullName);
}

}  // namespace core_game
