#pragma once

namespace live_ops {

// The leaderboards' models. Minimal for now: made by MainMenuContainer with each main-menu scene; holds no
// boards yet.
class LeaderboardController {
 public:
  LeaderboardController() = default;
  LeaderboardController(const LeaderboardController&) = delete;
  LeaderboardController& operator=(const LeaderboardController&) = delete;
};

}  // namespace live_ops
