#pragma once

namespace home {

// Tells the menu's scroll observers where the pages are. Minimal for now: made by MainMenuContainer with each
// main-menu scene; has no observers yet.
class MainMenuScrollObserver {
 public:
  MainMenuScrollObserver() = default;
  MainMenuScrollObserver(const MainMenuScrollObserver&) = delete;
  MainMenuScrollObserver& operator=(const MainMenuScrollObserver&) = delete;
};

}  // namespace home
