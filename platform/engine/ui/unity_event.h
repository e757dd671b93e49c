#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners raised together (a button's onClick, a slider's onValueChanged). Listeners
// added or removed while the event is being raised take effect from the next Invoke, except that a
// removed listener is never called after its removal.
template <class... Args>
class UnityEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    int id = ++_nextId;
    _listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { _listeners.clear(); }
  int GetListenerCount() const { return static_cast<int>(_listeners.size()); }

  // A listener that throws stops the rest, and the exception reaches the caller.
  void Invoke(Args... args) {
    auto snapshot = _listeners;
    for (auto& e : snapshot) {
      if (!Contains(e.id)) continue;
      (*e.fn)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;
  };
  bool Contains(int id) const {
    for (auto& e : _listeners)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> _listeners;
  int _nextId = 0;
};

}  // namespace engine
