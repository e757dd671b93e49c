#pragma once
#include "platform/engine/task.h"

namespace live_ops {

// Sets the leaderboard page up. Its constructor sets no state; made by MainMenuContainer with each
// main-menu scene.
class LeaderboardManager {
 public:
  LeaderboardManager() = default;
  LeaderboardManager(const LeaderboardManager&) = delete;
  LeaderboardManager& operator=(const LeaderboardManager&) = delete;

  // Every ranking, then the all-time tab shown. A failure is logged and the page stays as far as the
  // setup got.
  engine::Task<> InitLeaderboards();
};

}  // namespace live_ops
