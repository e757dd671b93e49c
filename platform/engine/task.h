#pragma once
#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/cancellation.h"
#include "platform/engine/object.h"

// Game flows as C++20 coroutines. A Task is lazy: it starts when it is awaited or spawned. Awaiting
// a task transfers control straight into it and, when it ends, straight back to its awaiter
// (symmetric transfer), so chains of awaits of any length run in constant stack. Every resumption
// happens on the main thread inside the frame loop: the waits below park the flow with the world's
// TaskScheduler, which resumes it in TaskScheduler::RunFrame (after Update).
//
// Writing flows:
// - A coroutine keeps references and pointers it was given; pass what must outlive a suspension by
//   value. A lambda coroutine with captures must outlive its task (captures live in the lambda).
// - g++ 12 destroys a brace-initialised aggregate temporary twice when it appears in an expression
//   containing co_await (`co_await Wait(Options{...})`). Give such types a constructor, or make the
//   value a named local first.
namespace engine {

class World;
class TaskScheduler;
template <class T = void>
class Task;

namespace detail {
struct TaskRoot;
struct TaskAccess;

// Resumes `h`, then each frame control is handed to, one after another from a loop here, so a chain
// of awaits runs in constant stack even where the compiler does not make the hand-over a tail call
// (g++ does not under AddressSanitizer). Task frames are only ever resumed through this.
void Run(std::coroutine_handle<> h);
// For await_suspend and final_suspend: passes control to `next` (none: back to the resumer).
std::coroutine_handle<> HandOff(std::coroutine_handle<> next) noexcept;

struct PromiseBase {
  std::coroutine_handle<> continuation;  // the awaiting frame; none for a spawned or abandoned task
  TaskRoot* root = nullptr;              // the spawned task this frame runs under, if any
  std::exception_ptr error;
  bool started = false;

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
      return HandOff(self.promise().continuation);
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

// The spawned task a suspending frame belongs to (null when awaited from another kind of coroutine).
template <class P>
TaskRoot* RootOf(std::coroutine_handle<P> h) {
  if constexpr (std::is_base_of_v<PromiseBase, P>)
    return h.promise().root;
  else
    return nullptr;
}

template <class T>
struct TaskPromise : PromiseBase {
  std::optional<T> value;
  template <class U = T>
  requires std::is_constructible_v<T, U&&>
  void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};
template <>
struct TaskPromise<void> : PromiseBase {
  void return_void() noexcept {}
};

enum class AwaitMode { Copy, Move, Completion };

template <class T, class Promise, AwaitMode Mode>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::coroutine_handle<Promise> task) : _task(task) {}
  TaskAwaiter(const TaskAwaiter&) = delete;
  TaskAwaiter& operator=(const TaskAwaiter&) = delete;
  // A flow destroyed while it waits leaves the task it waited for without an awaiter; the task, if
  // someone else owns it, runs on and keeps its result for a later await.
  ~TaskAwaiter() {
    if (_awaiting && _task && !_task.done() && _task.promise().continuation == _awaiting)
      _task.promise().continuation = nullptr;
  }

  bool await_ready() const noexcept { return !_task || _task.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) {
    auto& p = _task.promise();
    if (p.continuation) throw std::logic_error("a task is awaited by one flow at a time");
    p.continuation = awaiting;
    _awaiting = awaiting;
    if (p.started) return std::noop_coroutine();  // already running (left by a race): wait for it
    p.started = true;
    p.root = RootOf(awaiting);
    return HandOff(_task);
  }
  auto await_resume() {
    _awaiting = nullptr;
    if constexpr (Mode != AwaitMode::Completion) {
      if (!_task) throw std::logic_error("awaiting an empty task");
      auto& p = _task.promise();
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) {
        if constexpr (Mode == AwaitMode::Move)
          return T(std::move(*p.value));
        else
          return T(*p.value);
      }
    }
  }

 private:
  std::coroutine_handle<Promise> _task;
  std::coroutine_handle<> _awaiting;
};
}  // namespace detail

// A coroutine with a result of type T (or none). Move-only; destroying it destroys its frame, which
// ends the flow where it stands (its locals' destructors run). Errors thrown inside reach the awaiter.
template <class T>
class [[nodiscard]] Task {
  static_assert(!std::is_reference_v<T>, "a task returns values");

 public:
  struct promise_type : detail::TaskPromise<T> {
    Task get_return_object() noexcept {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
  };

  Task() = default;
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool IsValid() const { return static_cast<bool>(_handle); }
  // Finished, with a result or an error.
  bool IsDone() const { return _handle && _handle.done(); }

  // Awaiting a named task leaves its result in place (copied out when T can be copied).
  auto operator co_await() & noexcept {
    constexpr auto mode = std::is_copy_constructible_v<T> || std::is_void_v<T> ? detail::AwaitMode::Copy
                                                                               : detail::AwaitMode::Move;
    return detail::TaskAwaiter<T, promise_type, mode>(_handle);
  }
  auto operator co_await() && noexcept {
    return detail::TaskAwaiter<T, promise_type, detail::AwaitMode::Move>(_handle);
  }

 private:
  friend class TaskScheduler;
  friend struct detail::TaskAccess;
  explicit Task(std::coroutine_handle<promise_type> h) : _handle(h) {}
  void Reset() {
    if (_handle) std::exchange(_handle, {}).destroy();
  }
  std::coroutine_handle<promise_type> _handle;
};

namespace detail {
struct TaskAccess {
  // Waits for the task to end without taking its result or error.
  template <class T>
  static auto Completion(Task<T>& task) {
    return TaskAwaiter<T, typename Task<T>::promise_type, AwaitMode::Completion>(task._handle);
  }
  template <class T>
  static std::exception_ptr Error(const Task<T>& task) {
    return task._handle ? task._handle.promise().error : nullptr;
  }
};

// A suspended flow waiting for the scheduler: polled once per frame, or woken by a callback.
class WaitNode : public std::enable_shared_from_this<WaitNode> {
 public:
  virtual ~WaitNode() = default;
  // Whether the wait is over; asked in each RunFrame after the frame in which the wait began.
  virtual bool Poll(World& world) { return true; }

  std::coroutine_handle<> handle;
  TaskRoot* root = nullptr;
  TaskScheduler* scheduler = nullptr;
  int64_t frame = 0;         // the frame in which the wait began
  bool dead = false;         // the waiting frame is gone: never resume
  bool fired = false;        // due: resumed, or queued to resume
  std::exception_ptr error;  // thrown into the flow when it resumes
};

// Binds `node` to the suspending coroutine and to the scheduler that runs it.
void Bind(WaitNode& node, std::coroutine_handle<> h, TaskRoot* root);
// After Bind: RunFrame polls the node from the next frame on.
void Park(const std::shared_ptr<WaitNode>& node);
// After Bind: the flow resumes in the current RunFrame pass, or in the next frame's.
void Wake(WaitNode& node);

// A spawned task: the root of a chain of awaiting frames, owned by the scheduler.
struct TaskRoot : std::enable_shared_from_this<TaskRoot> {
  Task<void> task;
  Ref<Object> owner;
  bool hasOwner = false;
  bool cancelRequested = false;
  bool ended = false;  // finished or cancelled; its frames are gone
  int running = 0;     // > 0 while its frames are on the stack
  TaskScheduler* scheduler = nullptr;
};
}  // namespace detail

// A spawned task, from outside.
class TaskHandle {
 public:
  TaskHandle() = default;
  // Ends the task: at once when it is suspended, else when it next suspends. It never resumes; its
  // frames are destroyed and their locals' destructors run.
  void Cancel();
  // Until it finishes, fails or is cancelled.
  bool IsRunning() const;

 private:
  friend class TaskScheduler;
  explicit TaskHandle(std::weak_ptr<detail::TaskRoot> root) : _root(std::move(root)) {}
  std::weak_ptr<detail::TaskRoot> _root;
};

// Runs the world's tasks: starts spawned tasks and resumes suspended flows once per frame.
class TaskScheduler {
 public:
  explicit TaskScheduler(World& world);
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Called by the world once per frame, after Update: resumes the flows due this frame.
  void RunFrame();
  // Ends, now, every task whose owner is about to be deleted, so that no frame outlives its owner and
  // no local's destructor can reach a freed object. Called by the world before it deletes objects.
  void StopTasksOfDoomedOwners();
  // World teardown: destroys every spawned task where it stands. Nothing runs afterwards.
  void Shutdown();

  // Starts `task` now (it runs until it first suspends); nobody awaits it. With an owner, it is
  // cancelled once the owner is destroyed, at its next suspension point. An error that escapes it is
  // logged. No owner (nullptr, a null Ref): owned by the world, which destroys it at teardown. An owner
  // that is already gone, or a world that is shutting down, starts nothing.
  TaskHandle Spawn(Object* owner, Task<> task) {
    return Start(Ref<Object>(owner), owner != nullptr, std::move(task));
  }
  TaskHandle Spawn(Task<> task) { return Start({}, false, std::move(task)); }
  template <class T>
  TaskHandle Spawn(Ref<T> owner, Task<> task) {
    return Start(Ref<Object>(owner), owner.Id().generation != 0, std::move(task));
  }

  // Spawned tasks still running, for tests.
  size_t RunningCount() const { return _roots.size(); }

 private:
  friend class TaskHandle;
  friend void detail::Bind(detail::WaitNode&, std::coroutine_handle<>, detail::TaskRoot*);
  friend void detail::Park(const std::shared_ptr<detail::WaitNode>&);
  friend void detail::Wake(detail::WaitNode&);

  TaskHandle Start(Ref<Object> owner, bool hasOwner, Task<> task);
  static bool Canceled(const detail::TaskRoot& root);
  void Resume(detail::WaitNode& node);
  void AfterRun(detail::TaskRoot& root);
  void Stop(detail::TaskRoot& root);
  void Finish(detail::TaskRoot& root);
  void Remove(detail::TaskRoot& root);
  void DrainReady();

  World& _world;
  std::vector<std::shared_ptr<detail::TaskRoot>> _roots;
  std::vector<std::shared_ptr<detail::WaitNode>> _waits;  // polled once per frame
  std::deque<std::shared_ptr<detail::WaitNode>> _ready;   // woken: resume in this RunFrame pass
  bool _shutdown = false;
};

// Spawns on the current world's scheduler (see TaskScheduler::Spawn).
TaskHandle Spawn(Task<> task);
TaskHandle Spawn(Object* owner, Task<> task);
namespace detail {
TaskHandle SpawnOnCurrent(Ref<Object> owner, bool hasOwner, Task<> task);
}
template <class T>
TaskHandle Spawn(Ref<T> owner, Task<> task) {
  return detail::SpawnOnCurrent(Ref<Object>(owner), owner.Id().generation != 0, std::move(task));
}

// Resumes in the next frame's RunFrame.
Task<> NextFrame();

// Tests `condition` at once, inside this call: true gives a task that is already complete. Otherwise
// tests it again once per frame from the next frame on, in RunFrame, and completes in the first frame
// it holds (a condition made true after that frame's RunFrame is seen in the next one). An exception
// from the condition ends the task with that exception. No time limit.
Task<> WaitUntil(std::function<bool()> condition);

// The length of Delay(seconds): the single-precision product seconds × 1000 rounded to the nearest
// millisecond, exact halves to the even neighbour. Zero for negative or NaN input.
int64_t DelayMilliseconds(float seconds);

// Waits DelayMilliseconds(seconds) of the world's real time (realtimeSinceStartup), counted from this
// call, and resumes in the RunFrame of the first frame at or after that point: the delay plus at most
// one frame. 0 ms completes at once. A cancelled token ends it with OperationCanceled, at once if it
// is already cancelled, else in the next RunFrame pass after the cancellation.
Task<> Delay(float seconds, CancellationToken token = {});

// Delay by the machine's own clock rather than the world's: a time limit on something outside the game
// (a server's answer) means the same however fast the frames run, in a test harness or a headless run.
// Tested once per frame like Delay.
Task<> WallClockDelay(float seconds, CancellationToken token = {});

}  // namespace engine
