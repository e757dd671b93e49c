#pragma once

namespace core_game {

// The level's flow state. Minimal for now: made by CoreGameContainer with each core-game scene; keeps no
// state yet.
class LevelManager {
 public:
  LevelManager() = default;
  LevelManager(const LevelManager&) = delete;
  LevelManager& operator=(const LevelManager&) = delete;
};

}  // namespace core_game
