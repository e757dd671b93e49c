#pragma once

namespace core_game {

// The level's flow: hands the start of the level to the current level mode.
class LevelManager {
 public:
  LevelManager() = default;
  LevelManager(const LevelManager&) = delete;
  LevelManager& operator=(const LevelManager&) = delete;

  // Initialize of MainContainer's current level mode. Throws std::logic_error when no mode is chosen.
  void StartLevel();
};

}  // namespace core_game
