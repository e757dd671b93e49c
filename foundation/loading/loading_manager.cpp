#include "foundation/loading/loading_manager.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/loading/loading_player.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {

std::optional<SceneType>& StartUpScene() {
  static std::optional<SceneType> scene;
  return scene;
}

}  // namespace

void LoadingManager::SetStartUpScene(SceneType sceneType) {
  StartUpScene() = sceneType;
}

SceneType LoadingManager::TakeStartUpScene() {
  const SceneType scene = StartUpScene().value_or(SceneType::MainMenu);
  StartUpScene().reset();
  return scene;
}

void LoadingManager::Init() {
  if (_isInitialized) return;
  _config = engine::World::Current().assets().Load<LoadingConfig>("LoadingConfig");
  _isInitialized = true;
}

engine::Task<> LoadingManager::LoadSceneAsync(SceneType sceneType, bool hasLoadingTransation,
                                              float enterTransitionFadeDuration,
                                              float endTransitionFadeDuration) {
  engine::CompletionSource<> started;
  engine::Spawn(Switch(sceneType, hasLoadingTransation, enterTransitionFadeDuration,
                       endTransitionFadeDuration, started));
  return started.Task();
}

engine::Task<> LoadingManager::Switch(SceneType sceneType, bool hasLoadingTransation,
                                      float enterTransitionFadeDuration, float endTransitionFadeDuration,
                                      engine::CompletionSource<> started) {
  try {
    co_await SwitchSteps(sceneType, hasLoadingTransation, enterTransitionFadeDuration,
                         endTransitionFadeDuration);
    started.SetResult();
  } catch (const std::exception& e) {
    // Logged here as well: callers that do not wait for the switch must still hear of its failure.
    engine::Debug::LogError(std::string("scene switch failed: ") + e.what());
    started.SetException(std::current_exception());
  }
}

engine::Task<> LoadingManager::SwitchSteps(SceneType sceneType, bool hasLoadingTransation,
                                           float enterTransitionFadeDuration,
                                           float endTransitionFadeDuration) {
  // A restart may replace this manager while a switch runs; the switch finishes on the old one. (Null
  // when the manager is not held by a shared pointer; its owner then keeps it alive.)
  std::shared_ptr<LoadingManager> keepAlive = weak_from_this().lock();
  Init();
  engine::Ref<LoadingPlayer> loading = FoundationServices::LoadingPlayer();
  if (hasLoadingTransation && loading) co_await loading->PlayLoading(enterTransitionFadeDuration, 0.5f);

  engine::SceneManager& scenes = engine::World::Current().scenes();
  auto key = _config->SceneKeyCollection.find(sceneType);
  // Checked before the outgoing scene goes, so that a bad key never leaves the game without a scene.
  if (key == _config->SceneKeyCollection.end() || !scenes.IsRegistered(key->second)) {
    if (hasLoadingTransation && loading)
      engine::Spawn(loading, loading->RemoveLoading(endTransitionFadeDuration));
    throw std::out_of_range(key == _config->SceneKeyCollection.end()
                                ? "no scene key for scene type " + std::to_string(static_cast<int>(sceneType))
                                : "no scene registered under the key \"" + key->second + "\"");
  }
  const std::string sceneKey = key->second;

  if (engine::Scene* last = scenes.GetSceneByHandle(_lastLoadedScene)) {
    std::shared_ptr<engine::AsyncOperation> unload = scenes.UnloadSceneAsync(last);
    // Named, not a lambda temporary: g++ 12 destroys a closure made inside a co_await expression
    // twice, and this one holds a shared pointer.
    std::function<bool()> unloaded = [unload] { return unload->isDone(); };
    co_await engine::WaitUntil(std::move(unloaded));
  }

  // The scene active now (the boot scene at start-up) goes once the new one is in. Remembered by
  // handle, so that a new scene of the same name can never be taken for it.
  engine::Scene* active = scenes.GetActiveScene();
  const int activeHandle = active ? active->handle() : 0;

  std::shared_ptr<engine::AsyncOperation> load =
      scenes.LoadSceneAsync(sceneKey, engine::LoadSceneMode::Additive);
  LoadingManager* self = this;
  std::weak_ptr<engine::AsyncOperation> loadRef = load;  // the operation owns this callback
  load->OnCompleted(
      [loadRef, keepAlive, self, activeHandle, hasLoadingTransation, endTransitionFadeDuration] {
        if (auto done = loadRef.lock(); done && done->scene())
          self->_lastLoadedScene = done->scene()->handle();
        engine::Ref<LoadingPlayer> player = FoundationServices::LoadingPlayer();
        if (player) player->RefreshCanvas();
        engine::SceneManager& sceneManager = engine::World::Current().scenes();
        if (engine::Scene* outgoing = sceneManager.GetSceneByHandle(activeHandle))
          sceneManager.UnloadSceneAsync(outgoing);
        if (hasLoadingTransation && player)
          engine::Spawn(player, player->RemoveLoading(endTransitionFadeDuration));
      });

  if (hasLoadingTransation) {
    while (!load->isDone()) {
      if (loading) loading->ChangeLoadingProgress(load->progress());
      co_await engine::Delay(0.03f);
    }
  }
  if (loading) loading->ChangeLoadingProgress(1);
}

}  // namespace foundation
