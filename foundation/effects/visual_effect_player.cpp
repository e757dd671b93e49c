#include "foundation/effects/visual_effect_player.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/assets.h"
#include "platform/engine/world.h"
#include "platform/media/particle_system.h"

namespace foundation {

engine::Task<engine::Ref<engine::GameObject>> VisualEffectPlayer::Play(VisualEffectType visualEffectType,
                                                                       std::string key,
                                                                       engine::Ref<engine::RectTransform> target,
                                                                       engine::Vec3 position, engine::Vec2 area,
                                                                       bool isOnTop, bool isLooped) {
  switch (visualEffectType) {
    case VisualEffectType::ParticleEffect: {
      const engine::TemplateFn& build = engine::World::Current().assets().GetTemplate(key);
      engine::GameObject* instance = engine::Instantiate(build, nullptr, key);
      instance->transform().localRotation = 0;
      auto* particles = instance->GetComponentInChildren<platform::ParticleSystem>(true);
      if (!particles) {
        engine::Destroy(instance);
        throw std::invalid_argument("effect template \"" + key + "\" holds no particle system");
      }
      _tempParticleObjects.push_back(key);
      _cachedParticleObject = instance;
      particles->looping = isLooped;
      // `position` is where the effect sits relative to `target`, whatever the target's own pivot.
      instance->transform().SetParent(target.Get(), false);
      instance->transform().SetLocalPosition(position.xy());
      particles->startSize = platform::MinMax(area.x, area.y);
      if (isOnTop) instance->transform().SetAsLastSibling();
      // The object made here, whatever other effects were made meanwhile: a caller stops its own.
      co_return engine::Ref<engine::GameObject>(instance);
    }
    case VisualEffectType::AnimationEffect:
      // Nothing is made, so there is nothing of this call's to stop: handing back the previous
      // particle effect would let the caller destroy an effect that is still someone else's.
      co_return engine::Ref<engine::GameObject>();
  }
  throw std::invalid_argument("visualEffectType");
}

void VisualEffectPlayer::Stop(engine::Ref<engine::GameObject> target) {
  if (engine::GameObject* effect = target.Get()) engine::Destroy(effect);
}

void VisualEffectPlayer::OnDestroy() { _tempParticleObjects.clear(); }

}  // namespace foundation
