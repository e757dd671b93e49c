/*
 * Turns registered builder functions into live scenes and takes those scenes down in two steps. A
 * load looks up its entry and runs the builder with the new scene active, either inside the call
 * or from PumpPending. An unload only marks the scene, requests destruction of its roots and
 * queues an operation; FinishUnloads later frees the scene and completes that operation. Between
 * the two steps the scene stays in _scenes with _unloading set, so lookups have to skip it. The
 * persistent scene is kept apart from _scenes and goes only in DestroyAll.
 */
#include "platform/engine/scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

// For "Canvas/Panel/Button" the root must be named "Canvas" and its transform is asked for
// "Panel/Button". When that search fails the loop goes on, so a later root of the same name still
// gets its chance.
GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& root : _roots) {
    if (root->name != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (RectTransform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (_done)
    callback();
  else
    _callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  _progress = 1;
  _done = true;
  // _done is already set and the list is emptied first, so a callback that calls OnCompleted again
  // runs its new one at once and leaves this loop's vector alone.
  auto callbacks = std::move(_callbacks);
  for (auto& c : callbacks) c();
}

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
  _entries.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) const { return FindEntry(name) != nullptr; }

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
  for (auto& e : _entries)
    if (e.name == name) return &e;
  return nullptr;
}

// Negative indices never match, which keeps entries registered with, say, -1 reachable by name
// only. With duplicates the earliest registration wins.
const SceneManager::Entry* SceneManager::FindEntry(int index) const {
  for (auto& e : _entries)
    if (e.buildIndex == index && index >= 0) return &e;
  return nullptr;
}

Scene* SceneManager::Build(const Entry& entry, LoadSceneMode mode) {
  // Runs before the new scene joins _scenes, otherwise the new scene would be unloaded too. The
  // old ones are only marked here and still exist while the builder runs.
  if (mode == LoadSceneMode::Single)
    for (auto& s : _scenes)
      if (!s->_unloading) UnloadSceneAsync(s.get());
  auto scene = std::make_unique<Scene>();
  scene->_name = entry.name;
  scene->_buildIndex = entry.buildIndex;
  scene->_handle = _nextHandle++;
  Scene* raw = scene.get();
  _scenes.push_back(std::move(scene));
  Scene* previousActive = _active;
  // Objects the builder makes without a parent belong to the new scene.
  _active = raw;
  World& w = World::Current();
  w.BeginConstruction();
  try {
    entry.builder(*raw);
  } catch (const std::exception& e) {
    // The error stops here so that EndConstruction still runs; the scene stays, with whatever the
    // builder had made, and counts as loaded.
    Debug::LogError("scene \"" + entry.name + "\" failed to build: " + e.what());
  }
  w.EndConstruction();
  raw->_loaded = true;
  // An additive load hands the active role back, unless there was no active scene or the builder
  // unloaded it; then the new scene keeps it.
  if (mode == LoadSceneMode::Additive && previousActive && !previousActive->_unloading) _active = previousActive;
  if (sceneLoaded) sceneLoaded(*raw);
  return raw;
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const Entry* e = FindEntry(name);
  if (!e) throw std::invalid_argument("no scene registered under the name \"" + std::string(name) + "\"");
  return Build(*e, mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const Entry* e = FindEntry(buildIndex);
  if (!e) throw std::invalid_argument("no scene registered under build index " + std::to_string(buildIndex));
  return Build(*e, mode);
}

// The name is resolved now, so an unknown one throws at the caller and not in a later frame.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const Entry* e = FindEntry(name);
  if (!e) throw std::invalid_argument("no scene registered under the name \"" + std::string(name) + "\"");
  auto op = std::make_shared<AsyncOperation>();
  _pendingLoads.push_back({e, mode, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const Entry* e = FindEntry(buildIndex);
  if (!e) throw std::invalid_argument("no scene registered under build index " + std::to_string(buildIndex));
  auto op = std::make_shared<AsyncOperation>();
  _pendingLoads.push_back({e, mode, op});
  return op;
}

void SceneManager::PumpPending() {
  // A load reports 0.9 for one frame (loaded, not yet activated), then builds and completes.
  auto pending = std::move(_pendingLoads);
  _pendingLoads.clear();
  std::vector<PendingLoad> keep;
  for (auto& p : pending) {
    // The first pump sees 0, reports 0.9 and keeps the load; the second sees 1 and builds.
    if (p.framesWaited++ == 0) {
      p.op->_progress = 0.9f;
      keep.push_back(std::move(p));
      continue;
    }
    p.op->_scene = Build(*p.entry, p.mode);
    p.op->Complete();
  }
  // Appended, not assigned: builders and callbacks run above may have queued loads of their own.
  for (auto& p : keep) _pendingLoads.push_back(std::move(p));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  if (!scene || scene == _persistent.get() || scene->_unloading) {
    if (!scene || scene == _persistent.get()) Debug::LogWarning("UnloadSceneAsync: scene is not unloadable");
    // A repeated request shares the operation already pending. Null and the persistent scene have
    // none and get a completed one.
    for (auto& p : _pendingUnloads)
      if (p.scene == scene) return p.op;
    op->Complete();
    return op;
  }
  scene->_unloading = true;
  scene->_loaded = false;
  op->_scene = scene;
  for (auto& root : scene->_roots) Destroy(root.get());
  _pendingUnloads.push_back({scene, op});
  if (_active == scene) {
    _active = nullptr;
    // No break, so the most recently added scene that is not unloading becomes active; null if
    // none is left.
    for (auto& s : _scenes)
      if (!s->_unloading) _active = s.get();
  }
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene* s = GetSceneByName(name);
  if (!s) {
    Debug::LogWarning("UnloadSceneAsync: no loaded scene named \"" + std::string(name) + "\"");
    auto op = std::make_shared<AsyncOperation>();
    op->Complete();
    return op;
  }
  return UnloadSceneAsync(s);
}

void SceneManager::FinishUnloads() {
  // Taking the list first leaves unloads requested by the callbacks below for the next call.
  auto pending = std::move(_pendingUnloads);
  _pendingUnloads.clear();
  for (auto& p : pending) {
    // Objects parented into the scene after the unload began still go with it.
    while (!p.scene->_roots.empty()) World::Current().DestroyNow(p.scene->_roots.back().get());
    // Copied because erasing the scene frees its name, which sceneUnloaded still needs.
    std::string name = p.scene->_name;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == p.scene; });
    if (it != _scenes.end()) _scenes.erase(it);
    p.op->_scene = nullptr;
    if (sceneUnloaded) sceneUnloaded(name);
    p.op->Complete();
  }
}

// Refuses a scene whose builder is still running or that is unloading, as _loaded is false in both
// cases.
bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->_loaded) return false;
  _active = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& s : _scenes)
    if (s->_name == name && !s->_unloading) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) const {
  for (auto& s : _scenes)
    if (s->_handle == handle && !s->_unloading) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : _scenes)
    if (!s->_unloading) out.push_back(s.get());
  return out;
}

Scene& SceneManager::PersistentScene() {
  if (!_persistent) {
    _persistent = std::make_unique<Scene>();
    _persistent->_name = "DontDestroyOnLoad";
    // Draws on the same counter as ordinary scenes, so handles never collide, yet GetSceneByHandle
    // does not search here.
    _persistent->_handle = _nextHandle++;
    _persistent->_loaded = true;
  }
  return *_persistent;
}

void SceneManager::MoveToPersistent(GameObject* object) {
  Scene* from = object->scene();
  Scene& to = PersistentScene();
  if (from == &to) return;
  auto& list = from->_roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
  // Only roots are in the list, so a child object is left where it is.
  if (it == list.end()) return;
  to._roots.push_back(std::move(*it));
  list.erase(it);
  object->_scene = &to;
}

// Unlike LoadedScenes, this includes scenes that are still unloading.
std::vector<Scene*> SceneManager::AllScenes() const {
  std::vector<Scene*> out;
  for (auto& s : _scenes) out.push_back(s.get());
  if (_persistent) out.push_back(_persistent.get());
  return out;
}

void SceneManager::DestroyAll() {
  // Objects go before any scene is freed, since they point back to their scene.
  for (Scene* s : AllScenes())
    while (!s->_roots.empty()) World::Current().DestroyNow(s->_roots.back().get());
  _scenes.clear();
  _persistent.reset();
  _active = nullptr;
  _pendingLoads.clear();
  _pendingUnloads.clear();
}

}  // namespace engine
