#pragma once
#include <cstdint>
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "online/leaderboard/global_leaderboard_score_ui_model.h"

namespace online {

// The configuration asset of one server leaderboard or tournament. Its values are designer data; the
// server parameters are the ones a missing board is created with.
struct LeaderboardConfig {
  std::string leaderboardId;
  // Texts as the server's creation procedure takes them ("desc", "best", a cron schedule).
  std::string sortOrder;
  std::string leaderboardOperator;
  std::string resetSchedule;
  bool enableRanks = false;
  // How many records a listing asks for.
  int leaderboardCount = 0;
  // The expiry filter of tournament record listings, Unix seconds; 0 lists the current period.
  int64_t expiry = 0;
  GlobalLeaderboardScoreUiModel globalLeaderboardScoreUiModel;
  // The lowest level counter (the level shown less one) that takes part.
  int minLevel = 0;
};
KASHI_JSON_RECORD(LeaderboardConfig, leaderboardId, sortOrder, leaderboardOperator, resetSchedule,
                  enableRanks, leaderboardCount, expiry, globalLeaderboardScoreUiModel, minLevel)

}  // namespace online
