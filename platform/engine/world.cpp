/*
 * Drives a running game frame by frame and carries its components through waking, enabling,
 * starting and destruction. Step makes this world current, advances the clock, delivers queued
 * events and then calls the components in phases. Starts and destructions are queued and drained
 * at fixed points of the frame. Component callbacks go through Call, so a standard exception is
 * logged and the rest still run. The component list keeps its positions during a frame; removed
 * entries become null and are squeezed out at the end.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/assets.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/task.h"
#include "platform/engine/tween.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
}

World::World()
    : _tasks(std::make_unique<TaskScheduler>(*this)),
      _tweens(std::make_unique<TweenManager>()),
      _input(std::make_unique<Input>()),
      _events(std::make_unique<EventSystem>()),
      _assets(std::make_unique<Assets>()),
      _prefs(std::make_unique<MemoryPrefs>()) {
  // Remembered so that a world created inside another gives way to it again when destroyed.
  _previous = gCurrent;
  gCurrent = this;
}

World::~World() {
  World* outer = gCurrent;
  // OnDestroy and teardown callbacks may use World::Current(), which has to be the world that is
  // going.
  gCurrent = this;
  _scenes.DestroyAll();
  ProcessDestroyQueue();
  // A callback may add another (a container first touched by a component's OnDestroy above).
  while (!_teardown.empty()) {
    auto callback = std::move(_teardown.back());
    _teardown.pop_back();
    try {
      callback();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("world teardown: ") + e.what());
    }
  }
  _tasks->Shutdown();
  _tweens->Shutdown();
  _components.clear();
  _slotOf.clear();
  // If another world was current it stays so; otherwise the one before this returns.
  gCurrent = (outer == this) ? _previous : outer;
}

World& World::Current() {
  if (!gCurrent) throw std::logic_error("no engine world is running");
  return *gCurrent;
}
World* World::TryCurrent() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

void World::SetPrefs(std::unique_ptr<PrefsStore> prefs) { _prefs = std::move(prefs); }

// Catches only what derives from std::exception; other thrown types go on to the caller.
template <class F>
void World::Call(Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("exception in ") + typeid(*c).name() + " on \"" + c->gameObject().Path() +
                    "\": " + e.what());
  }
}

void World::Register(Component* c) {
  _slotOf[c] = _components.size();
  _components.push_back(c);
}

void World::Unregister(Component* c) {
  auto it = _slotOf.find(c);
  if (it == _slotOf.end()) return;
  // Nulled, not erased, so loops walking the list by index keep their place.
  _components[it->second] = nullptr;
  _slotOf.erase(it);
  _hasHoles = true;
}

void World::CompactComponents() {
  if (!_hasHoles) return;
  size_t kept = 0;
  for (Component* c : _components) {
    if (!c) continue;
    // Survivors keep their order and get new slots: in A, null, B, the last moves from 2 to 1.
    _slotOf[c] = kept;
    _components[kept++] = c;
  }
  _components.resize(kept);
  _hasHoles = false;
}

void World::Activate(Component* c) {
  if (_constructionDepth > 0 && !c->_awoken) {
    _pendingAwake.push_back(c);
    return;
  }
  if (!c->_awoken) {
    // Set before the call, so Awake runs once even if it throws or leads back here.
    c->_awoken = true;
    Call(c, [&] { c->Awake(); });
  }
  // Checked after Awake, which may have disabled the component or its object.
  if (c->_enabled && !c->_enabledCalled && c->gameObject().activeInHierarchy()) {
    c->_enabledCalled = true;
    Call(c, [&] { c->OnEnable(); });
    if (!c->_started) _pendingStart.push_back(c);
  }
}

void World::Deactivate(Component* c) {
  // Pairs OnDisable with an earlier OnEnable; a second call does nothing.
  if (!c->_enabledCalled) return;
  c->_enabledCalled = false;
  Call(c, [&] { c->OnDisable(); });
}

void World::EndConstruction() {
  if (--_constructionDepth > 0) return;
  // Components added while a template or scene was being built wake now, in the order they were added.
  auto pending = std::move(_pendingAwake);
  _pendingAwake.clear();
  for (auto& ref : pending)
    if (Component* c = ref.Get(); c && c->gameObject().activeInHierarchy()) Activate(c);
}

void World::RequestDestroy(Object* object) {
  if (object->_destroyRequested) return;
  object->_destroyRequested = true;
  // Kept as an id because the object may be deleted before the queue is processed. The flag above
  // keeps repeated requests from queueing it twice.
  _destroyQueue.push_back(object->Id());
}

void World::RunStarts() {
  auto pending = std::move(_pendingStart);
  _pendingStart.clear();
  for (auto& ref : pending) {
    Component* c = ref.Get();
    // A component disabled and enabled again before its Start is listed twice; the second entry is
    // skipped here.
    if (!c || c->_started || c->_destroyRequested) continue;
    if (!c->isActiveAndEnabled()) {
      _pendingStart.push_back(ref);  // starts when it is next enabled
      continue;
    }
    c->_started = true;
    Call(c, [&] { c->Start(); });
  }
}

void World::Broadcast(const std::function<void(Component*)>& f) {
  size_t n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->_awoken && c->gameObject().activeInHierarchy() && !c->_destroyRequested) Call(c, [&] { f(c); });
  }
}

void World::QueueApplicationPause(bool paused) {
  _platformEvents.push_back([this, paused] {
    // Compared on delivery, so two pauses queued in one frame reach the components once.
    if (_paused == paused) return;
    _paused = paused;
    Broadcast([paused](Component* c) { c->OnApplicationPause(paused); });
  });
}

void World::QueueQuit() {
  _platformEvents.push_back([this] {
    if (_quitRequested) return;
    _quitRequested = true;
    Broadcast([](Component* c) { c->OnApplicationQuit(); });
  });
}

void World::Step(double unscaledDt, double realDt) {
  World* outer = gCurrent;
  gCurrent = this;
  TimeState& t = _time;
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(unscaledDt);
  t.deltaTime = static_cast<float>(unscaledDt * t.timeScale);
  // Step(0.1, 3) adds 0.1 to unscaledTime but 3 here.
  t.realtimeSinceStartup += std::max(unscaledDt, realDt);
  t.unscaledTime += unscaledDt;
  t.time += unscaledDt * t.timeScale;

  // Moved out first: events queued by these callbacks wait for the next frame.
  auto events = std::move(_platformEvents);
  _platformEvents.clear();
  for (auto& e : events) e();
  _input->BeginFrame();
  _events->ProcessFrame();
  _scenes.PumpPending();
  RunStarts();

  _fixedAccumulator += unscaledDt * t.timeScale;
  const double step = t.fixedDeltaTime;
  t.inFixedStep = true;
  // From an empty accumulator, a frame of 0.05 with a step of 0.02 runs two steps and leaves 0.01
  // for the next frame. The small margin keeps rounding from delaying a step that is due. At
  // timeScale 0 nothing accumulates.
  while (_fixedAccumulator + 1e-9 >= step) {
    _fixedAccumulator -= step;
    t.fixedTime += step;
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = _components[i];
      if (c && c->_started && !c->_destroyRequested && c->isActiveAndEnabled()) Call(c, [&] { c->FixedUpdate(); });
    }
  }
  t.inFixedStep = false;
  // Starts what the fixed steps enabled, so it gets its Update this frame; what Update itself
  // enables starts next frame.
  RunStarts();

  size_t n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->_started && !c->_destroyRequested && c->isActiveAndEnabled()) Call(c, [&] { c->Update(); });
  }
  _tasks->RunFrame();
  _tweens->Update(t.deltaTime, t.unscaledDeltaTime);
  n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->_started && !c->_destroyRequested && c->isActiveAndEnabled()) Call(c, [&] { c->LateUpdate(); });
  }
  if (onRender) onRender();
  ProcessDestroyQueue();
  _scenes.FinishUnloads();
  // Again, for destructions requested while scenes were unloading.
  ProcessDestroyQueue();
  CompactComponents();
  gCurrent = outer;
}

void World::DestroyTree(GameObject* go) {
  // OnDisable for the whole tree first, then OnDestroy, parents before children.
  std::vector<GameObject*> order{go};
  for (size_t i = 0; i < order.size(); ++i)
    for (auto& ch : order[i]->children()) order.push_back(ch.get());
  for (GameObject* g : order) {
    g->_destroyRequested = true;
    for (auto& c : g->components())
      if (c.get() != &g->transform()) Deactivate(c.get());
  }
  // Components that never woke get no OnDestroy.
  for (GameObject* g : order)
    for (auto& c : g->components())
      if (c.get() != &g->transform() && c->_awoken) {
        Component* raw = c.get();
        Call(raw, [&] { raw->OnDestroy(); });
      }
}

void World::DetachAndDelete(GameObject* go) {
  auto& list = go->parent() ? go->parent()->_children : go->scene()->_roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == go; });
  if (it == list.end()) return;
  // Taken out of the list before deletion, so destructors find the list already without it.
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  owned.reset();
}

void World::DestroyNow(GameObject* go) {
  // A callback may delete the object itself, so it is looked up again before the last step.
  Ref<GameObject> ref(go);
  DestroyTree(go);
  _tasks->StopTasksOfDoomedOwners();
  if (GameObject* still = ref.Get()) DetachAndDelete(still);
}

void World::ProcessDestroyQueue() {
  // Callbacks may request more destruction; rounds go on until none is left.
  while (!_destroyQueue.empty()) {
    auto queue = std::move(_destroyQueue);
    _destroyQueue.clear();
    for (ObjectId id : queue) {
      Object* o = detail::Resolve(id);
      if (!o) continue;  // went with an ancestor
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        Deactivate(c);
        if (c->_awoken) Call(c, [&] { c->OnDestroy(); });
        // Done while the owner still exists; the erase below deletes it.
        _tasks->StopTasksOfDoomedOwners();
        auto& comps = c->gameObject()._components;
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
      }
    }
  }
}

// ---------------------------------------------------------------- Time

float Time::deltaTime() {
  auto& t = World::Current().time();
  // Inside FixedUpdate this is the fixed step, so shared movement code works in both loops.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
// Stays the whole frame's time even during fixed steps. Like the functions below, it throws when
// no world is current.
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return World::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { World::Current().time().timeScale = scale; }
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
int64_t Time::frameCount() { return World::Current().time().frameCount; }
double Time::time() { return World::Current().time().time; }
double Time::unscaledTime() { return World::Current().time().unscaledTime; }
double Time::realtimeSinceStartup() { return World::Current().time().realtimeSinceStartup; }

}  // namespace engine
