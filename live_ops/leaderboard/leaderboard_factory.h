#pragma once
#include "live_ops/leaderboard/leaderboard_model.h"

namespace live_ops {

// Pairs each ranking's controller with its configuration asset (loaded blocking).
class LeaderboardFactory {
 public:
  static constexpr const char* GlobalConfigKey = "GlobalLeaderboardConfig";

  // The all-time ranking; the weekly one joins it once the tournament exists.
  LeaderboardModels CreateLeaderboardModels();
  LeaderboardModel CreateGlobalLeaderboardModel();
};

}  // namespace live_ops
