#pragma once

namespace home {

// The story's tasks. Minimal for now: made by MainMenuContainer with each main-menu scene; has no tasks yet.
class GameTaskManager {
 public:
  GameTaskManager() = default;
  GameTaskManager(const GameTaskManager&) = delete;
  GameTaskManager& operator=(const GameTaskManager&) = delete;
};

}  // namespace home
