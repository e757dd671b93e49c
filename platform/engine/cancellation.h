#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// What an awaiting flow receives when the operation it waited for was cancelled.
class OperationCanceled : public std::exception {
 public:
  const char* what() const noexcept override { return "the operation was canceled"; }
};

namespace detail {
struct CancelState {
  bool canceled = false;
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

// Keeps a cancellation callback registered while it lives; move-only.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  ~CancellationRegistration() { Dispose(); }
  // Removes the callback; it will not run after this returns.
  void Dispose();

 private:
  friend class CancellationToken;
  CancellationRegistration(std::weak_ptr<detail::CancelState> state, uint64_t id)
      : _state(std::move(state)), _id(id) {}
  std::weak_ptr<detail::CancelState> _state;
  uint64_t _id = 0;
};

// A read-only view of a cancellation source. The default token can never be cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  bool IsCancellationRequested() const { return _state && _state->canceled; }
  bool CanBeCanceled() const { return _state != nullptr; }
  // Throws OperationCanceled once cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // `callback` runs once, inside Cancel(); at once when the token is already cancelled. The
  // registration removes it when disposed.
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::CancelState> _state;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : _state(std::make_shared<detail::CancelState>()) {}
  // Marks the tokens cancelled and runs their callbacks in registration order; later calls do nothing.
  void Cancel();
  bool IsCancellationRequested() const { return _state->canceled; }
  CancellationToken Token() const { return CancellationToken(_state); }

 private:
  std::shared_ptr<detail::CancelState> _state;
};

}  // namespace engine
