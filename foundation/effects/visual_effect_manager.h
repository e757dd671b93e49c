#pragma once
#include <memory>

#include "foundation/effects/visual_effect_name.h"
#include "foundation/effects/visual_effect_repo.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"

namespace foundation {

// Plays named effects ("VisualEffectRepo") through the current scene's VisualEffectPlayer.
class VisualEffectManager {
 public:
  static constexpr const char* RepoKey = "VisualEffectRepo";

  engine::Task<> Init();
  // The effect object, or none for an animation effect or when the scene has no effect player. A
  // name the repository lacks is designer data gone wrong: std::out_of_range, nothing shown.
  engine::Task<engine::Ref<engine::GameObject>> Play(VisualEffectName visualEffectName,
                                                     engine::Ref<engine::RectTransform> target,
                                                     engine::Vec3 position, engine::Vec2 area, bool isOnTop,
                                                     bool isLooped);
  void Stop(engine::Ref<engine::GameObject> target);

  bool initialized() const { return _initialized; }

 private:
  std::shared_ptr<VisualEffectRepo> _repo;
  bool _initialized = false;
};

}  // namespace foundation
