#pragma once
#include <memory>

#include "platform/engine/object.h"

namespace live_ops {
class GlobalLeaderboardTab;
class LeaderboardController;
class LeaderboardHandler;
class LeaderboardManager;
class TournamentLeaderboardTab;

// The leaderboard page's scene objects and services as this layer reads them: the same fields
// MainMenuContainer hands out, kept here so that the leaderboards need nothing above them. Reading them
// makes nothing.
class LeaderboardServices {
 public:
  struct Fields {
    engine::Ref<GlobalLeaderboardTab> globalLeaderboardTab;
    engine::Ref<TournamentLeaderboardTab> tournamentLeaderboardTab;
    engine::Ref<LeaderboardHandler> leaderboardHandler;
    std::shared_ptr<LeaderboardManager> leaderboardManager;
    std::shared_ptr<LeaderboardController> leaderboardController;
  };
  static Fields& Storage();
};

}  // namespace live_ops
