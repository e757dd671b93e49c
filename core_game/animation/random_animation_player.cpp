#include "core_game/animation/random_animation_player.h"

#include "platform/engine/class_registry.h"

namespace core_game {

engine::Task<> RandomAnimationPlayer::Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                                              int layerNumber) {
  co_return;
}

void RegisterLevelInitAnimators() {
  engine::ClassRegistry::Register<ILevelInitAnimator, RandomAnimationPlayer>(
      RandomAnimationPlayer::kFullName);
}

}  // namespace core_game
