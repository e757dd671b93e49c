#pragma once
#include <memory>

#include "foundation/loading/loading_config.h"
#include "foundation/loading/scene_type.h"
#include "platform/engine/completion_source.h"
#include "platform/engine/task.h"

namespace engine {
class Scene;
}

namespace foundation {

// Switches between the content scenes: loads the asked one additively and unloads the one loaded
// before (and the scene that was active), optionally behind the loading screen.
class LoadingManager : public std::enable_shared_from_this<LoadingManager> {
 public:
  LoadingManager() = default;
  LoadingManager(const LoadingManager&) = delete;
  LoadingManager& operator=(const LoadingManager&) = delete;

  // Loads "LoadingConfig" once.
  void Init();
  bool IsInitialized() const { return _isInitialized; }

  // Starts the switch at once; the returned task is only the wait for it. The switch runs on its own,
  // so that it finishes even though the scene that asked for it (and every flow owned by that scene)
  // goes during the switch.
  //
  // With the transition: fades the loading screen in (0.5 s), holds it `enterTransitionFadeDuration`
  // seconds, shows the load's progress and, once the scene is in, fades it out over
  // `endTransitionFadeDuration` after 0.3 s; the wait ends when the load has finished. Without it, the
  // wait ends as soon as the load has started. A scene type without a scene key, or a key that names
  // no scene, fails with std::out_of_range before anything is unloaded, so the game keeps its scene.
  engine::Task<> LoadSceneAsync(SceneType sceneType, bool hasLoadingTransation,
                                float enterTransitionFadeDuration, float endTransitionFadeDuration);

  // The scene the start-up sequence opens when it is done: the main menu, unless the command line
  // asked for another, which is then opened once (a restart goes to the main menu again).
  static void SetStartUpScene(SceneType sceneType);
  static SceneType TakeStartUpScene();

  // The handle of the scene the last switch loaded (0: none yet).
  int LastLoadedSceneHandle() const { return _lastLoadedScene; }

 private:
  engine::Task<> Switch(SceneType sceneType, bool hasLoadingTransation, float enterTransitionFadeDuration,
                        float endTransitionFadeDuration, engine::CompletionSource<> started);
  engine::Task<> SwitchSteps(SceneType sceneType, bool hasLoadingTransation,
                             float enterTransitionFadeDuration, float endTransitionFadeDuration);

  std::shared_ptr<LoadingConfig> _config;
  bool _isInitialized = false;
  // By handle: a scene unloaded by someone else reads as gone.
  int _lastLoadedScene = 0;
};

}  // namespace foundation
