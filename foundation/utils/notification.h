#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace foundation {

// Removes its callback from the notification when destroyed (or on Unsubscribe), so a listener that
// holds its subscription as a member can never be called after it is gone. Outliving the
// notification is harmless.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Unsubscribe();
      _remove = std::move(other._remove);
      other._remove = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Unsubscribe(); }

  void Unsubscribe() {
    if (auto remove = std::exchange(_remove, nullptr)) remove();
  }
  bool active() const { return static_cast<bool>(_remove); }

 private:
  friend class Notification;
  explicit Subscription(std::function<void()> remove) : _remove(std::move(remove)) {}
  std::function<void()> _remove;
};

// An argument-less multicast notification. A listener removed while the notification is being raised
// is not called after its removal; one added meanwhile waits for the next raise.
class Notification {
 public:
  Notification() : _listeners(std::make_shared<Listeners>()) {}
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  [[nodiscard]] Subscription Subscribe(std::function<void()> callback) {
    uint64_t id = ++_listeners->nextId;
    _listeners->entries.push_back({id, std::make_shared<std::function<void()>>(std::move(callback))});
    std::weak_ptr<Listeners> weak = _listeners;
    return Subscription([weak, id] {
      if (auto listeners = weak.lock())
        std::erase_if(listeners->entries, [id](const Entry& e) { return e.id == id; });
    });
  }

  bool HasListeners() const { return !_listeners->entries.empty(); }
  int ListenerCount() const { return static_cast<int>(_listeners->entries.size()); }

  void Invoke() {
    auto listeners = _listeners;  // a callback may destroy the owner of this notification
    auto snapshot = listeners->entries;
    for (const auto& entry : snapshot) {
      bool stillSubscribed = std::any_of(listeners->entries.begin(), listeners->entries.end(),
                                         [&](const Entry& e) { return e.id == entry.id; });
      if (stillSubscribed) (*entry.callback)();
    }
  }

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<std::function<void()>> callback;
  };
  struct Listeners {
    uint64_t nextId = 0;
    std::vector<Entry> entries;
  };
  std::shared_ptr<Listeners> _listeners;
};

}  // namespace foundation
