#include "platform/engine/cancellation.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace engine {

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Dispose();
    _state = std::move(other._state);
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (auto state = _state.lock())
    std::erase_if(state->callbacks, [id = _id](const auto& entry) { return entry.first == id; });
  _state.reset();
  _id = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!_state) return {};
  if (_state->canceled) {
    callback();
    return {};
  }
  uint64_t id = _state->nextId++;
  _state->callbacks.emplace_back(id, std::move(callback));
  return CancellationRegistration(_state, id);
}

void CancellationTokenSource::Cancel() {
  auto state = _state;  // a callback may drop the last source
  if (state->canceled) return;
  state->canceled = true;
  // One at a time off the front: a callback may dispose of registrations that have not run yet (it
  // can destroy the frames that own them), and those must then not run.
  while (!state->callbacks.empty()) {
    auto callback = std::move(state->callbacks.front().second);
    state->callbacks.erase(state->callbacks.begin());
    try {
      callback();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("exception in a cancellation callback: ") + e.what());
    } catch (...) {
      Debug::LogError("unknown exception in a cancellation callback");
    }
  }
}

}  // namespace engine
