#pragma once
#include <memory>

namespace home {

// Told when the player starts dragging inside a page, or before a tooltip opens, so that whatever it
// shows over the page (an open tooltip) can close.
class IMenuScrollObserver {
 public:
  virtual void OnScroll() = 0;

 protected:
  IMenuScrollObserver() = default;
  // A copy is another observer, with a life of its own.
  IMenuScrollObserver(const IMenuScrollObserver&) {}
  IMenuScrollObserver& operator=(const IMenuScrollObserver&) { return *this; }
  virtual ~IMenuScrollObserver() = default;

 private:
  friend class MainMenuScrollObserver;
  // Registries keep a weak copy, which reads as expired once the observer is gone, so a destroyed row
  // or page is never called even when it did not unsubscribe.
  std::shared_ptr<char> _alive = std::make_shared<char>();
};

}  // namespace home
