/*
 * Looks a named effect up in a repository asset and passes the type and template key found there
 * to the scene's VisualEffectPlayer. The repository is loaded by Init, or by the first Play if
 * Init has not finished. The name is looked up before the player, so an unknown name throws even
 * in a scene that has no player.
 */
#include "foundation/effects/visual_effect_manager.h"

#include <stdexcept>
#include <string>

#include "foundation/effects/visual_effect_player.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace foundation {

engine::Task<> VisualEffectManager::Init() {
  _repo = co_await engine::World::Current().assets().LoadAsync<VisualEffectRepo>(RepoKey);
  // Set only once the load has returned: a load that throws leaves it false, and the next Play
  // tries again.
  _initialized = true;
}

engine::Task<engine::Ref<engine::GameObject>> VisualEffectManager::Play(VisualEffectName visualEffectName,
                                                                        engine::Ref<engine::RectTransform> target,
                                                                        engine::Vec3 position, engine::Vec2 area,
                                                                        bool isOnTop, bool isLooped) {
  if (!_initialized) co_await Init();
  auto it = _repo->VisualEffectDataCollection.find(visualEffectName);
  if (it == _repo->VisualEffectDataCollection.end())
    throw std::out_of_range("no visual effect " + std::string(EnumUtils<VisualEffectName>::NameOf(visualEffectName)) +
                            " in " + RepoKey);
  // Fetched after the wait and on each call, because each scene publishes its own player and a
  // pointer kept here could outlive its scene.
  VisualEffectPlayer* player = FoundationServices::VisualEffectPlayer().Get();
  if (!player) {
    // Effects decorate; a scene without a player shows none rather than breaking the flow that asked.
    engine::Debug::LogWarning("no visual effect player in this scene; the effect is not shown");
    co_return engine::Ref<engine::GameObject>();
  }
  co_return co_await player->Play(it->second.type, it->second.key, target, position, area, isOnTop, isLooped);
}

void VisualEffectManager::Stop(engine::Ref<engine::GameObject> target) {
  if (VisualEffectPlayer* player = FoundationServices::VisualEffectPlayer().Get()) player->Stop(target);
}

}  // namespace foundation
