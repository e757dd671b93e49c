#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"

namespace engine {

class TaskScheduler;
class TweenManager;
class Input;
class EventSystem;
class Assets;
class PrefsStore;

// Everything one running game holds: scenes, objects, the clock and the engine services. Game code
// reaches it through World::Current(); tests make a fresh one each.
//
// A frame (Step) runs, in order: platform events and input → pending Starts → fixed steps (0.02 s,
// accumulated from scaled time) → Update → task continuations due → tweens → LateUpdate → render →
// destruction of what was destroyed this frame.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();
  void MakeCurrent();

  TimeState& time() { return _time; }
  ScreenState& screen() { return _screen; }
  SceneManager& scenes() { return _scenes; }
  TaskScheduler& tasks() { return *_tasks; }
  TweenManager& tweens() { return *_tweens; }
  Input& input() { return *_input; }
  EventSystem& events() { return *_events; }
  Assets& assets() { return *_assets; }
  PrefsStore& prefs() { return *_prefs; }
  void SetPrefs(std::unique_ptr<PrefsStore> prefs);

  // One frame; `unscaledDt` is the real time since the last frame.
  void Step(double unscaledDt) { Step(unscaledDt, unscaledDt); }
  // A frame whose game time is held shorter than the real time that passed (a long stall counted as one
  // slow frame): the world's real-time clock still advances by all of `realDt`.
  void Step(double unscaledDt, double realDt);
  // Drawing happens here, between LateUpdate and the end-of-frame destruction.
  std::function<void()> onRender;

  // Platform events, delivered at the start of the next frame.
  void QueueApplicationPause(bool paused);
  void QueueQuit();
  bool quitRequested() const { return _quitRequested; }
  bool paused() const { return _paused; }

  // Runs in the destructor, after the scenes are gone and before tasks and tweens are dropped, newest
  // first. For what lives outside the world and points into it (the game's static service containers),
  // so that nothing outlives the world it refers to.
  void OnTeardown(std::function<void()> callback) { _teardown.push_back(std::move(callback)); }

  // --- used by the engine's own objects ---
  void BeginConstruction() { ++_constructionDepth; }
  void EndConstruction();
  bool InConstruction() const { return _constructionDepth > 0; }
  void RequestDestroy(Object* object);
  void Register(Component* c);
  void Unregister(Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c);
  // Destroys a tree at once, with its OnDisable/OnDestroy; for scene teardown.
  void DestroyNow(GameObject* object);
  int64_t frameIndexInProgress() const { return _time.frameCount; }

 private:
  template <class F>
  void Call(Component* c, F&& f);
  void RunStarts();
  void Broadcast(const std::function<void(Component*)>& f);
  void ProcessDestroyQueue();
  void DestroyTree(GameObject* go);
  void DetachAndDelete(GameObject* go);

  TimeState _time;
  ScreenState _screen;
  double _fixedAccumulator = 0;
  SceneManager _scenes;
  std::unique_ptr<TaskScheduler> _tasks;
  std::unique_ptr<TweenManager> _tweens;
  std::unique_ptr<Input> _input;
  std::unique_ptr<EventSystem> _events;
  std::unique_ptr<Assets> _assets;
  std::unique_ptr<PrefsStore> _prefs;

  std::vector<Component*> _components;  // everything with callbacks, in creation order; null = gone
  // Where each registered component sits in _components, so removing one does not scan the list; a
  // level's teardown removes thousands at once.
  std::unordered_map<const Component*, size_t> _slotOf;
  bool _hasHoles = false;
  void CompactComponents();
  std::vector<Ref<Component>> _pendingAwake;
  std::vector<Ref<Component>> _pendingStart;
  std::vector<ObjectId> _destroyQueue;
  int _constructionDepth = 0;
  bool _quitRequested = false;
  bool _paused = false;
  std::vector<std::function<void()>> _platformEvents;
  std::vector<std::function<void()>> _teardown;
  World* _previous = nullptr;
};

}  // namespace engine
