#pragma once
#include <string>
#include <vector>

#include "foundation/effects/visual_effect_name.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"

namespace foundation {

// Makes and removes the effect objects of one scene (each scene container publishes its own player).
// Effects are built from their object templates under the user-interface element they decorate, so
// they end with it, or with the scene.
class VisualEffectPlayer : public engine::Component {
 public:
  // A particle effect: a new instance of the template `key`, placed at `position` relative to
  // `target`, its particles sized between area.x and area.y, drawn above `target`'s other children
  // when `isOnTop`. The result is always the object this call made. An animation effect makes nothing
  // and gives none. Any other type is a std::invalid_argument naming "visualEffectType".
  engine::Task<engine::Ref<engine::GameObject>> Play(VisualEffectType visualEffectType, std::string key,
                                                     engine::Ref<engine::RectTransform> target,
                                                     engine::Vec3 position, engine::Vec2 area, bool isOnTop,
                                                     bool isLooped);
  // Destroys the effect object that Play returned, if it still exists.
  void Stop(engine::Ref<engine::GameObject> target);

  const std::vector<std::string>& tempParticleObjects() const { return _tempParticleObjects; }

 protected:
  void OnDestroy() override;

 private:
  // Keys of the templates this player has used, once per use. Templates are code in this engine and
  // are never unloaded, so the list is only the record of what the scene used.
  std::vector<std::string> _tempParticleObjects;
  engine::Ref<engine::GameObject> _cachedParticleObject;
};

}  // namespace foundation
