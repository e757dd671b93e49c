/*
 * Stores each observer as a plain pointer beside a weak copy of its life token, and calls through
 * the pointer only while the token lives. Subscribing, unsubscribing and notifying first clear out
 * the dead entries.
 */
#include "home/main_menu/main_menu_scroll_observer.h"

#include <algorithm>

namespace home {

void MainMenuScrollObserver::DropDestroyed() {
  std::erase_if(_menuScrollObservers, [](const Entry& e) { return e.alive.expired(); });
}

void MainMenuScrollObserver::Subscribe(IMenuScrollObserver* observer) {
  if (!observer) return;
  // Must precede the duplicate check: a new observer may sit at a dead one's address and would be
  // taken for already subscribed.
  DropDestroyed();
  auto same = [observer](const Entry& e) { return e.observer == observer; };
  if (std::any_of(_menuScrollObservers.begin(), _menuScrollObservers.end(), same)) return;
  _menuScrollObservers.push_back({observer, observer->_alive});
}

void MainMenuScrollObserver::Unsubscribe(IMenuScrollObserver* observer) {
  DropDestroyed();
  std::erase_if(_menuScrollObservers, [observer](const Entry& e) { return e.observer == observer; });
}

void MainMenuScrollObserver::NotifyScrollObservers() {
  DropDestroyed();
  // A copy: an observer may subscribe or unsubscribe others while it is told.
  const std::vector<Entry> observers = _menuScrollObservers;
  // The token is checked again for each entry, as an earlier OnScroll may have destroyed a later
  // observer.
  for (const Entry& e : observers)
    if (!e.alive.expired()) e.observer->OnScroll();
}

int MainMenuScrollObserver::Count() const {
  return static_cast<int>(std::count_if(_menuScrollObservers.begin(), _menuScrollObservers.end(),
                                        [](const Entry& e) { return !e.alive.expired(); }));
}

}  // namespace home
