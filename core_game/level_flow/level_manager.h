#pragma once
#include "foundation/utils/notification.h"

namespace core_game {

// One level's flow: its state, the video revives left, and the start, win and loss handed to
// MainContainer's current level mode, which also writes the state.
class LevelManager {
 public:
  enum class GameFlowState { Playing = 0, Won = 1, Lost = 2 };

  LevelManager() = default;
  LevelManager(const LevelManager&) = delete;
  LevelManager& operator=(const LevelManager&) = delete;

  // Playing at the start, Won on a win, Lost each time the bar fills (a revive leaves it Lost).
  GameFlowState GameState = GameFlowState::Playing;
  // Rewarded-video revives left in this level.
  int CachedNumberOfRevives = 0;
  foundation::Notification OnLevelWin;
  foundation::Notification OnLevelLose;
  foundation::Notification OnGameFinished;

  // Each hands over to the current level mode; throws std::logic_error when no mode is chosen.
  void StartLevel();
  void WinLevel();
  void LoseLevel();
  // The main mode's win reward applied to a star total instead of to the pending gains alone: the
  // active level's stars are added to `playerStar` and written to PlayerStar, recorded as the pending
  // star gain too, and its tournament currency is added. Throws std::out_of_range for an unknown
  // difficulty, before anything is written.
  void ApplyStarData(int playerStar);
};

}  // namespace core_game
