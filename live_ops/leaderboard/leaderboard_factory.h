#pragma once
#include "live_ops/leaderboard/leaderboard_model.h"

namespace live_ops {

// Pairs each ranking's controller with its configuration asset (loaded blocking).
class LeaderboardFactory {
 public:
  static constexpr const char* GlobalConfigKey = "GlobalLeaderboardConfig";

  // The all-time ranking, then the weekly one.
  LeaderboardModels CreateLeaderboardModels();
  LeaderboardModel CreateGlobalLeaderboardModel();
  // Through the LeaderboardConfig part of "TournamentConfig".
  LeaderboardModel CreateWeeklyLeaderboardModel();
};

}  // namespace live_ops
