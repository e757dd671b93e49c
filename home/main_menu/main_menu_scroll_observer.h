#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "home/main_menu/i_menu_scroll_observer.h"

namespace home {

// The main menu's scroll observers, in subscription order, each once. Made by MainMenuContainer with
// each main-menu scene.
class MainMenuScrollObserver {
 public:
  MainMenuScrollObserver() = default;
  MainMenuScrollObserver(const MainMenuScrollObserver&) = delete;
  MainMenuScrollObserver& operator=(const MainMenuScrollObserver&) = delete;

  void Subscribe(IMenuScrollObserver* observer);
  void Unsubscribe(IMenuScrollObserver* observer);
  void NotifyScrollObservers();
  // Observers still alive and subscribed.
  int Count() const;

 private:
  struct Entry {
    IMenuScrollObserver* observer;
    std::weak_ptr<char> alive;
  };
  void DropDestroyed();
  std::vector<Entry> _menuScrollObservers;
};

}  // namespace home
