#pragma once
#include "online/leaderboard/leaderboard_config.h"
#include "platform/engine/task.h"

namespace live_ops {

// One ranking's server side and its tab.
class ILeaderboardController {
 public:
  virtual ~ILeaderboardController() = default;
  // Reads the ranking and fills the tab, loading meanwhile, the retry state on failure.
  virtual engine::Task<> HandleLeaderboardScore(online::LeaderboardConfig config) = 0;
  // Writes the player's own record.
  virtual engine::Task<> UpdatePlayerDataInLeaderboard(online::LeaderboardConfig config, int subScore) = 0;
  // The tab's locked state.
  virtual void RestrictTheUser(const online::LeaderboardConfig& config) = 0;
  virtual void ResetLeaderboard() = 0;
};

}  // namespace live_ops
