#pragma once
#include <typeindex>

#include "live_ops/leaderboard/leaderboard_model.h"
#include "platform/engine/task.h"

namespace live_ops {

// Writes the player's record to each ranking and fills its tab with what the server lists. Made by
// MainMenuContainer with each main-menu scene; the configurations load at its first setup.
class LeaderboardController {
 public:
  LeaderboardController() = default;
  LeaderboardController(const LeaderboardController&) = delete;
  LeaderboardController& operator=(const LeaderboardController&) = delete;

  void Init();
  // Each ranking in turn: locked without a name or below its level, else emptied, written and listed.
  // A failure that escapes one ranking ends the setup.
  engine::Task<> SetupAllLeaderboards();
  // Writes and lists one ranking without checking name or level, on a tab that shows no rows.
  engine::Task<> SetupOneLeaderboard(std::type_index leaderboardControllerType);

  const LeaderboardModels& Models() const { return _leaderboardModels; }

 private:
  bool _initialized = false;
  LeaderboardModels _leaderboardModels;
};

}  // namespace live_ops
