#include "platform/engine/task.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

// ---------------------------------------------------------------- resuming frames

namespace {
struct Trampoline {
  std::coroutine_handle<> next;
  Trampoline* outer;
};
thread_local Trampoline* gTrampoline = nullptr;
}  // namespace

void detail::Run(std::coroutine_handle<> h) {
  Trampoline t{h, gTrampoline};
  gTrampoline = &t;
  struct Restore {
    Trampoline& t;
    ~Restore() { gTrampoline = t.outer; }
  } restore{t};
  while (t.next) std::exchange(t.next, {}).resume();
}

std::coroutine_handle<> detail::HandOff(std::coroutine_handle<> next) noexcept {
  if (!next) return std::noop_coroutine();
  if (!gTrampoline) return next;  // resumed from outside the engine: plain symmetric transfer
  gTrampoline->next = next;       // the loop in Run, which resumed this frame, runs it next
  return std::noop_coroutine();
}

// ---------------------------------------------------------------- parking with the scheduler

void detail::Bind(WaitNode& node, std::coroutine_handle<> h, TaskRoot* root) {
  node.handle = h;
  node.root = root;
  node.scheduler = root ? root->scheduler : &World::Current().tasks();
  node.frame = node.scheduler->_world.time().frameCount;
}

void detail::Park(const std::shared_ptr<WaitNode>& node) {
  if (!node->scheduler->_shutdown) node->scheduler->_waits.push_back(node);
}

void detail::Wake(WaitNode& node) {
  if (node.dead || node.fired) return;
  node.fired = true;
  if (!node.scheduler->_shutdown) node.scheduler->_ready.push_back(node.shared_from_this());
}

namespace {
// Parks the awaiting flow on a node until RunFrame finds it due. (Awaiters here have constructors:
// g++ 12 destroys an aggregate temporary twice when it sits in an expression with co_await.)
struct Parked {
  explicit Parked(std::shared_ptr<detail::WaitNode> n) : node(std::move(n)) {}
  ~Parked() { node->dead = true; }
  std::shared_ptr<detail::WaitNode> node;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Bind(*node, h, detail::RootOf(h));
    detail::Park(node);
  }
  void await_resume() const {
    if (node->error) std::rethrow_exception(node->error);
  }
};

class UntilNode : public detail::WaitNode {
 public:
  explicit UntilNode(std::function<bool()> condition) : _condition(std::move(condition)) {}
  bool Poll(World&) override {
    try {
      return _condition();
    } catch (...) {
      error = std::current_exception();
      return true;
    }
  }

 private:
  std::function<bool()> _condition;
};

// Seconds of the machine's monotonic clock.
double WallClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class DelayNode : public detail::WaitNode {
 public:
  DelayNode(double start, int64_t ms, bool wallClock) : _start(start), _ms(ms), _wallClock(wallClock) {}
  bool Poll(World& world) override { return Elapsed(Now(world)); }
  double Now(World& world) const {
    return _wallClock ? WallClockSeconds() : world.time().realtimeSinceStartup;
  }
  // The clock is a sum of frame times, so 30 frames of 1/60 s may read a hair under 0.5 s; the
  // tolerance (a nanosecond) keeps such a frame from counting as early.
  bool Elapsed(double now) const { return (now - _start) * 1000.0 + 1e-6 >= static_cast<double>(_ms); }

 private:
  double _start;
  int64_t _ms;
  bool _wallClock;
};

struct DelayWait {
  DelayWait(std::shared_ptr<DelayNode> n, CancellationToken t) : node(std::move(n)), token(std::move(t)) {}
  ~DelayWait() { node->dead = true; }
  std::shared_ptr<DelayNode> node;
  CancellationToken token;
  CancellationRegistration registration;  // declared after node: unregistered before node goes
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Bind(*node, h, detail::RootOf(h));
    detail::Park(node);
    registration = token.Register([n = node.get()] {
      n->error = std::make_exception_ptr(OperationCanceled());
      detail::Wake(*n);
    });
  }
  void await_resume() {
    registration.Dispose();
    if (node->error) std::rethrow_exception(node->error);
  }
};

Task<> Completed() {
  co_return;
}

Task<> Failed(std::exception_ptr error) {
  std::rethrow_exception(error);
  co_return;
}

Task<> PollUntil(std::function<bool()> condition) {
  co_await Parked(std::make_shared<UntilNode>(std::move(condition)));
}

Task<> DelayFrom(double start, int64_t ms, bool wallClock, CancellationToken token) {
  token.ThrowIfCancellationRequested();
  if (ms <= 0) co_return;
  auto node = std::make_shared<DelayNode>(start, ms, wallClock);
  if (node->Elapsed(node->Now(World::Current()))) co_return;  // awaited late
  co_await DelayWait(node, std::move(token));
}
}  // namespace

Task<> NextFrame() {
  co_await Parked(std::make_shared<detail::WaitNode>());
}

Task<> WaitUntil(std::function<bool()> condition) {
  try {
    if (condition()) return Completed();
  } catch (...) {
    return Failed(std::current_exception());
  }
  return PollUntil(std::move(condition));
}

int64_t DelayMilliseconds(float seconds) {
  // The product is rounded to single precision before the rounding to whole milliseconds: 0.0005f
  // gives exactly 0.5f and so 0 ms, where the double product (0.50000002…) would give 1.
  const float product = seconds * 1000.0f;
  if (!(product > 0.0f)) return 0;
  constexpr float kLongest = 9.0e18f;  // beyond any real wait; keeps the conversion defined
  if (product >= kLongest) return static_cast<int64_t>(kLongest);
  return static_cast<int64_t>(std::nearbyint(product));  // default rounding: to nearest, ties to even
}

Task<> Delay(float seconds, CancellationToken token) {
  return DelayFrom(World::Current().time().realtimeSinceStartup, DelayMilliseconds(seconds), false,
                   std::move(token));
}

Task<> WallClockDelay(float seconds, CancellationToken token) {
  return DelayFrom(WallClockSeconds(), DelayMilliseconds(seconds), true, std::move(token));
}

// ---------------------------------------------------------------- spawning

TaskHandle Spawn(Task<> task) {
  return World::Current().tasks().Spawn(std::move(task));
}
TaskHandle Spawn(Object* owner, Task<> task) {
  return World::Current().tasks().Spawn(owner, std::move(task));
}
TaskHandle detail::SpawnOnCurrent(Ref<Object> owner, bool hasOwner, Task<> task) {
  return hasOwner ? World::Current().tasks().Spawn(owner, std::move(task))
                  : World::Current().tasks().Spawn(std::move(task));
}

void TaskHandle::Cancel() {
  if (auto root = _root.lock(); root && !root->ended) root->scheduler->Stop(*root);
}

bool TaskHandle::IsRunning() const {
  auto root = _root.lock();
  return root && !root->ended;
}

// ---------------------------------------------------------------- the scheduler

TaskScheduler::TaskScheduler(World& world) : _world(world) {}

TaskScheduler::~TaskScheduler() {
  Shutdown();
}

bool TaskScheduler::Canceled(const detail::TaskRoot& root) {
  return root.cancelRequested || (root.hasOwner && !root.owner.Get());
}

TaskHandle TaskScheduler::Start(Ref<Object> owner, bool hasOwner, Task<> task) {
  if (!task._handle) return {};
  if (task._handle.promise().started)
    throw std::logic_error("only a task that has not started can be spawned");
  if (_shutdown || (hasOwner && !owner.Get())) return {};  // the task is destroyed unstarted
  auto root = std::make_shared<detail::TaskRoot>();
  root->owner = owner;
  root->hasOwner = hasOwner;
  root->scheduler = this;
  auto handle = task._handle;
  handle.promise().root = root.get();
  handle.promise().started = true;
  root->task = std::move(task);
  _roots.push_back(root);
  ++root->running;
  detail::Run(handle);
  --root->running;
  AfterRun(*root);
  return TaskHandle(root);
}

void TaskScheduler::Resume(detail::WaitNode& node) {
  if (node.dead) return;
  detail::TaskRoot* root = node.root;
  if (!root) {
    detail::Run(node.handle);
    return;
  }
  if (root->ended) return;
  if (Canceled(*root)) {
    Stop(*root);
    return;
  }
  auto keep = root->shared_from_this();
  ++root->running;
  detail::Run(node.handle);
  --root->running;
  AfterRun(*root);
}

void TaskScheduler::AfterRun(detail::TaskRoot& root) {
  if (root.running > 0 || root.ended) return;
  if (root.task.IsDone())
    Finish(root);
  else if (Canceled(root))
    Stop(root);
}

void TaskScheduler::Remove(detail::TaskRoot& root) {
  std::erase_if(_roots, [&](const auto& r) { return r.get() == &root; });
}

void TaskScheduler::Stop(detail::TaskRoot& root) {
  if (root.ended) return;
  root.cancelRequested = true;
  if (root.running > 0) return;  // its frames are on the stack: AfterRun ends it when it suspends
  auto keep = root.shared_from_this();
  root.ended = true;
  Task<> task = std::move(root.task);
  Remove(root);
  // The frames and their locals go here; their destructors may spawn or cancel other tasks.
  task = {};
}

void TaskScheduler::Finish(detail::TaskRoot& root) {
  auto keep = root.shared_from_this();
  root.ended = true;
  std::exception_ptr error = root.task._handle.promise().error;
  std::string where;
  if (Object* owner = root.owner.Get()) {
    if (auto* c = dynamic_cast<Component*>(owner))
      where = " of \"" + c->gameObject().Path() + "\"";
    else if (auto* g = dynamic_cast<GameObject*>(owner))
      where = " of \"" + g->Path() + "\"";
  }
  Task<> task = std::move(root.task);
  Remove(root);
  task = {};
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    // A flow that gives up on cancellation has stopped as asked; not an error.
    Debug::Log("spawned task" + where + " ended by cancellation");
  } catch (const std::exception& e) {
    Debug::LogError("exception in spawned task" + where + ": " + e.what());
  } catch (...) {
    Debug::LogError("unknown exception in spawned task" + where);
  }
}

void TaskScheduler::DrainReady() {
  while (!_ready.empty()) {
    std::shared_ptr<detail::WaitNode> node = std::move(_ready.front());
    _ready.pop_front();
    Resume(*node);
  }
}

void TaskScheduler::RunFrame() {
  if (_shutdown) return;
  // Tasks whose owners went since the last frame end before anything else runs.
  auto roots = _roots;
  for (auto& root : roots)
    if (!root->ended && root->running == 0 && Canceled(*root)) Stop(*root);

  DrainReady();
  const int64_t frame = _world.time().frameCount;
  const size_t count = _waits.size();  // waits that begin during this pass are due next frame at the earliest
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::WaitNode> node = _waits[i];
    if (node->dead || node->fired || node->frame >= frame) continue;
    if (node->root && Canceled(*node->root)) {
      Stop(*node->root);
      continue;
    }
    if (!node->Poll(_world) || node->dead) continue;
    node->fired = true;
    Resume(*node);
  }
  std::erase_if(_waits, [](const auto& node) { return node->dead || node->fired; });
  DrainReady();
}

void TaskScheduler::StopTasksOfDoomedOwners() {
  auto roots = _roots;
  for (auto& root : roots) {
    if (root->ended || root->running > 0 || !root->hasOwner) continue;
    Object* owner = root->owner.Get();
    if (!owner) {
      Stop(*root);
      continue;
    }
    bool doomed = owner->IsDestroyRequested();
    if (auto* c = dynamic_cast<Component*>(owner)) doomed = doomed || c->gameObject().IsDestroyRequested();
    if (doomed) Stop(*root);
  }
}

void TaskScheduler::Shutdown() {
  _shutdown = true;
  while (!_roots.empty()) {
    auto roots = std::move(_roots);
    _roots.clear();
    for (auto& root : roots) {
      if (root->ended) continue;
      root->ended = true;
      root->cancelRequested = true;
      Task<> task = std::move(root->task);
    }
  }
  _waits.clear();
  _ready.clear();
}

}  // namespace engine
