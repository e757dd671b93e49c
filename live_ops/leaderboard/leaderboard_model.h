#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "live_ops/leaderboard/i_leaderboard_controller.h"
#include "online/leaderboard/leaderboard_config.h"

namespace live_ops {

struct LeaderboardModel {
  online::LeaderboardConfig Config;
  std::shared_ptr<ILeaderboardController> Controller;
};

// By controller type, in the order the rankings are set up.
using LeaderboardModels = std::vector<std::pair<std::type_index, LeaderboardModel>>;

}  // namespace live_ops
