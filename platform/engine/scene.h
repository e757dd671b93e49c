#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {

class Scene {
 public:
  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }
  int handle() const { return _handle; }
  bool isLoaded() const { return _loaded; }
  const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return _roots; }
  // Finds an object by a slash-separated path from a root ("Canvas/Panel/Button").
  GameObject* Find(std::string_view path) const;

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class RectTransform;
  friend class World;
  std::string _name;
  int _buildIndex = -1;
  int _handle = 0;
  bool _loaded = false;
  bool _unloading = false;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
 public:
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  Scene* scene() const { return _scene; }
  // Runs at once when already done.
  void OnCompleted(std::function<void()> callback);

 private:
  friend class SceneManager;
  friend class World;
  void Complete();
  float _progress = 0;
  bool _done = false;
  Scene* _scene = nullptr;
  std::vector<std::function<void()>> _callbacks;
};

using SceneBuilder = std::function<void(Scene& scene)>;

class SceneManager {
 public:
  // Builders are registered by name; buildIndex >= 0 also makes them loadable by index.
  void Register(std::string name, int buildIndex, SceneBuilder builder);
  bool IsRegistered(std::string_view name) const;

  // Builds the scene now. Single mode destroys every other loaded scene (but the persistent one) at
  // the end of the frame.
  Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Builds the scene during the next frame (progress 0 → 0.9 → 1).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // The scene's objects go at the end of the frame; the operation completes then.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  Scene* GetActiveScene() const { return _active; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(std::string_view name) const;
  Scene* GetSceneByHandle(int handle) const;
  // Loaded scenes in load order, without the persistent scene.
  std::vector<Scene*> LoadedScenes() const;
  Scene& PersistentScene();
  void MoveToPersistent(GameObject* root);
  // Every scene that holds objects, the persistent one last.
  std::vector<Scene*> AllScenes() const;

  std::function<void(Scene&)> sceneLoaded;
  std::function<void(std::string_view name)> sceneUnloaded;

 private:
  friend class World;
  struct Entry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  const Entry* FindEntry(std::string_view name) const;
  const Entry* FindEntry(int index) const;
  Scene* Build(const Entry& entry, LoadSceneMode mode);
  void PumpPending();                // start of frame: builds scenes asked for asynchronously
  void FinishUnloads();              // end of frame, after destruction
  void DestroyAll();                 // world teardown

  struct PendingLoad {
    const Entry* entry;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    int framesWaited = 0;
  };
  struct PendingUnload {
    Scene* scene;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<Entry> _entries;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _persistent;
  Scene* _active = nullptr;
  int _nextHandle = 1;
  std::vector<PendingLoad> _pendingLoads;
  std::vector<PendingUnload> _pendingUnloads;
};

}  // namespace engine
