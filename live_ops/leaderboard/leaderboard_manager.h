#pragma once

namespace live_ops {

// Leaderboard access. Its constructor sets no state; made by MainMenuContainer with each main-menu scene.
class LeaderboardManager {
 public:
  LeaderboardManager() = default;
  LeaderboardManager(const LeaderboardManager&) = delete;
  LeaderboardManager& operator=(const LeaderboardManager&) = delete;
};

}  // namespace live_ops
