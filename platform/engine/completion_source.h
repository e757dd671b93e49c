#pragma once
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/task.h"

namespace engine {

namespace detail {
template <class T>
struct CompletionState {
  bool done = false;
  std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
  std::exception_ptr error;
  std::vector<std::shared_ptr<WaitNode>> waiters;

  void WakeAll() {
    auto waiting = std::move(waiters);
    waiters.clear();
    for (auto& node : waiting) Wake(*node);
  }
};

template <class T>
class CompletionAwaiter {
 public:
  explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> state) : _state(std::move(state)) {}
  CompletionAwaiter(const CompletionAwaiter&) = delete;
  CompletionAwaiter& operator=(const CompletionAwaiter&) = delete;
  ~CompletionAwaiter() {
    if (!_node) return;
    _node->dead = true;
    std::erase(_state->waiters, _node);
  }

  bool await_ready() const noexcept { return _state->done; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    _node = std::make_shared<WaitNode>();
    Bind(*_node, h, RootOf(h));
    _state->waiters.push_back(_node);
  }
  T await_resume() {
    if (_state->error) std::rethrow_exception(_state->error);
    if constexpr (!std::is_void_v<T>) {
      if constexpr (std::is_copy_constructible_v<T>)
        return *_state->value;
      else
        return std::move(*_state->value);
    }
  }

 private:
  std::shared_ptr<CompletionState<T>> _state;
  std::shared_ptr<WaitNode> _node;
};
}  // namespace detail

// Turns a callback (an ad, a store, an HTTP reply, a tween's end) into an awaitable: the callback
// calls SetResult, SetException or SetCanceled, and the flows awaiting Task() resume in the next
// RunFrame pass (the same pass when it is set from inside one), never inside the callback itself.
// Copies share one state, so a copy can be captured by the callback. Only the first outcome counts.
// A task awaited after completion completes at once. Several flows may await it; each receives a
// copy of the result (a result that cannot be copied goes to the first).
template <class T = void>
class CompletionSource {
  using State = detail::CompletionState<T>;
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  CompletionSource() : _state(std::make_shared<State>()) {}

  // Each returns false, and changes nothing, once an outcome was set.
  bool SetResult() requires std::is_void_v<T> {
    return Complete([](State& s) { s.value.emplace(); });
  }
  bool SetResult(Value value) requires(!std::is_void_v<T>) {
    return Complete([&](State& s) { s.value.emplace(std::move(value)); });
  }
  bool SetException(std::exception_ptr error) {
    if (!error) error = std::make_exception_ptr(std::logic_error("completion set with an empty error"));
    return Complete([&](State& s) { s.error = std::move(error); });
  }
  // The awaiters receive OperationCanceled.
  bool SetCanceled() { return SetException(std::make_exception_ptr(OperationCanceled())); }

  bool IsCompleted() const { return _state->done; }

  engine::Task<T> Task() const { return Await(_state); }

 private:
  template <class F>
  bool Complete(F&& set) {
    if (_state->done) return false;
    auto state = _state;
    set(*state);
    state->done = true;
    state->WakeAll();
    return true;
  }
  static engine::Task<T> Await(std::shared_ptr<State> state) {
    co_return co_await detail::CompletionAwaiter<T>(std::move(state));
  }

  std::shared_ptr<State> _state;
};

}  // namespace engine
