#pragma once

namespace home {

// The main menu's pages. Minimal for now: made by MainMenuContainer with each main-menu scene; has no pages
// yet.
class MainMenuManager {
 public:
  MainMenuManager() = default;
  MainMenuManager(const MainMenuManager&) = delete;
  MainMenuManager& operator=(const MainMenuManager&) = delete;
};

}  // namespace home
