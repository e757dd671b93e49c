#pragma once
#include <string>

namespace core_game {

// A level mode (the main progression, the seasonal event, the duel): which level is played and what a
// win or a full bar does to the player's progress. MainContainer keeps the instances and the current
// one; the core game calls it through LevelManager.
class ILevelGenerator {
 public:
  virtual ~ILevelGenerator() = default;
  // Picks the backdrop and the win picture.
  virtual std::string LevelThemeKey() const = 0;
  // Starts the mode's current level.
  virtual void Initialize() = 0;
  virtual void WinLevel() = 0;
  // The tile bar is full.
  virtual void LoseLevel() = 0;
  // 0-based.
  virtual int GetLevelNumber() const = 0;
};

}  // namespace core_game
