#pragma once
#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/task.h"

// WhenAll and WhenAny: several tasks running side by side under one awaiting flow.
namespace engine {

namespace detail {
template <class T>
using NonVoid = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class... Ts>
using AllResult = std::conditional_t<(std::is_void_v<Ts> && ...), void, std::tuple<NonVoid<Ts>...>>;

template <class>
struct TaskValue {};
template <class T>
struct TaskValue<Task<T>> {
  using type = T;
};

// Learns when each branch of a join ends.
class Join {
 public:
  // Branch `index` has ended; returns what runs next: the awaiting flow, or none.
  virtual std::coroutine_handle<> Arrive(size_t index) noexcept = 0;

 protected:
  ~Join() = default;
};

// One task of a join, awaited by a small coroutine of its own so that the join hears of its end.
class Branch {
 public:
  struct promise_type : PromiseBase {
    Join* join = nullptr;
    size_t index = 0;
    Branch get_return_object() noexcept {
      return Branch(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    void return_void() noexcept {}
    struct Arrival {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        return HandOff(self.promise().join->Arrive(self.promise().index));
      }
      void await_resume() noexcept {}
    };
    Arrival final_suspend() noexcept { return {}; }
  };

  Branch(Branch&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Branch& operator=(Branch&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Branch() {
    if (_handle) _handle.destroy();
  }

  // Runs the branch until it first suspends or ends.
  void Start(Join& join, size_t index, TaskRoot* root) {
    auto& p = _handle.promise();
    p.join = &join;
    p.index = index;
    p.root = root;
    p.started = true;
    Run(_handle);
  }

 private:
  explicit Branch(std::coroutine_handle<promise_type> h) : _handle(h) {}
  std::coroutine_handle<promise_type> _handle;
};

class JoinAll final : public Join {
 public:
  explicit JoinAll(std::span<Branch> branches) : _branches(branches) {}
  bool await_ready() const noexcept { return _branches.empty(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> parent) {
    _parent = parent;
    // One count stays with this loop, so no branch can resume the parent from inside it.
    _remaining = _branches.size() + 1;
    for (size_t i = 0; i < _branches.size(); ++i) _branches[i].Start(*this, i, RootOf(parent));
    return --_remaining != 0;
  }
  void await_resume() const noexcept {}
  std::coroutine_handle<> Arrive(size_t) noexcept override {
    return --_remaining == 0 ? _parent : std::coroutine_handle<>();
  }

 private:
  std::span<Branch> _branches;
  std::coroutine_handle<> _parent;
  size_t _remaining = 0;
};

class JoinAny final : public Join {
 public:
  explicit JoinAny(std::span<Branch> branches) : _branches(branches) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> parent) {
    _parent = parent;
    for (size_t i = 0; i < _branches.size(); ++i) {
      _branches[i].Start(*this, i, RootOf(parent));
      if (_winner != kNone) return false;  // ended at once: the rest are not started
    }
    _armed = true;
    return true;
  }
  size_t await_resume() const noexcept { return _winner; }
  std::coroutine_handle<> Arrive(size_t index) noexcept override {
    if (_winner == kNone) {
      _winner = index;
      if (_armed) return _parent;
    }
    return {};
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  std::span<Branch> _branches;
  std::coroutine_handle<> _parent;
  size_t _winner = kNone;
  bool _armed = false;
};

template <class T>
Branch AllBranch(Task<T>& task, std::optional<NonVoid<T>>& slot, std::exception_ptr& error) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      slot.emplace();
    } else {
      slot.emplace(co_await std::move(task));
    }
  } catch (...) {
    error = std::current_exception();
  }
}

template <class... Ts, size_t... I>
std::array<Branch, sizeof...(Ts)> AllBranches(std::index_sequence<I...>,
                                              std::tuple<std::optional<NonVoid<Ts>>...>& results,
                                              std::array<std::exception_ptr, sizeof...(Ts)>& errors,
                                              Task<Ts>&... tasks) {
  return {AllBranch(tasks, std::get<I>(results), errors[I])...};
}

template <class T>
Branch AnyBranch(Task<T>& task, std::exception_ptr& error) {
  try {
    co_await TaskAccess::Completion(task);
  } catch (...) {  // the task was already awaited by another flow
    error = std::current_exception();
    co_return;
  }
  error = TaskAccess::Error(task);
}

template <class... Ts, size_t... I>
std::array<Branch, sizeof...(Ts)> AnyBranches(std::index_sequence<I...>,
                                              std::array<std::exception_ptr, sizeof...(Ts)>& errors,
                                              Task<Ts>&... tasks) {
  return {AnyBranch(tasks, errors[I])...};
}

// A task in a race: owned when it was passed as a temporary, borrowed when it was passed by name.
template <class T>
class RaceEntry {
 public:
  explicit RaceEntry(Task<T>& task) : _borrowed(&task) {}
  explicit RaceEntry(Task<T>&& task) : _owned(std::move(task)) {}
  Task<T>& Get() { return _borrowed ? *_borrowed : _owned; }
  void Abandon() { _owned = {}; }

 private:
  Task<T> _owned;
  Task<T>* _borrowed = nullptr;
};

template <class... Ts>
Task<size_t> Race(RaceEntry<Ts>... entries) {
  std::array<std::exception_ptr, sizeof...(Ts)> errors;
  size_t winner;
  {
    auto branches = AnyBranches(std::index_sequence_for<Ts...>{}, errors, entries.Get()...);
    JoinAny join(branches);
    winner = co_await join;
  }  // the losers' branches go here, which leaves the losers without an awaiter
  (entries.Abandon(), ...);
  if (errors[winner]) std::rethrow_exception(errors[winner]);
  co_return winner;
}
}  // namespace detail

// Runs the tasks side by side and completes when every one has ended, with their results in order.
// When some fail, it still waits for all, then throws the error of the first failed task in order.
template <class T>
Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<std::optional<detail::NonVoid<T>>> results(tasks.size());
  std::vector<std::exception_ptr> errors(tasks.size());
  std::vector<detail::Branch> branches;
  branches.reserve(tasks.size());
  for (size_t i = 0; i < tasks.size(); ++i)
    branches.push_back(detail::AllBranch(tasks[i], results[i], errors[i]));
  co_await detail::JoinAll(branches);
  for (auto& error : errors)
    if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) {
    std::vector<T> out;
    out.reserve(results.size());
    for (auto& r : results) out.push_back(std::move(*r));
    co_return out;
  }
}

// As above, for tasks of different types: a tuple of their results (std::monostate for a void task),
// or nothing when every task is void.
template <class... Ts>
Task<detail::AllResult<Ts...>> WhenAll(Task<Ts>... tasks) {
  std::tuple<std::optional<detail::NonVoid<Ts>>...> results;
  std::array<std::exception_ptr, sizeof...(Ts)> errors;
  auto branches = detail::AllBranches(std::index_sequence_for<Ts...>{}, results, errors, tasks...);
  co_await detail::JoinAll(branches);
  for (auto& error : errors)
    if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<detail::AllResult<Ts...>>)
    co_return std::apply([](auto&... r) { return detail::AllResult<Ts...>(std::move(*r)...); }, results);
}

// Starts the tasks in order and completes as soon as one has ended, with its index; when that task
// failed, throws its error. Tasks after one that ends at once are not started.
//
// The losers: a task passed as a temporary belongs to the race and is abandoned when the race ends:
// its frame is destroyed where it stands (its locals' destructors run; whatever it waited for no
// longer resumes it). A task passed by name stays the caller's and runs on: the caller may await it
// later (for its result) or drop it, which abandons it the same way. So
//   co_await WhenAny(Call(), Delay(2));               // the call is abandoned if the delay wins
//   auto call = Call(); co_await WhenAny(call, Delay(2)); ... co_await call;  // keep waiting for it
template <class... Args>
requires(sizeof...(Args) > 0 && (requires { typename detail::TaskValue<std::remove_cvref_t<Args>>::type; } &&
                                 ...)) Task<size_t> WhenAny(Args&&... tasks) {
  return detail::Race(detail::RaceEntry<typename detail::TaskValue<std::remove_cvref_t<Args>>::type>(
      std::forward<Args>(tasks))...);
}

}  // namespace engine
