#pragma once
#include <cstdint>
#include <optional>

#include "live_ops/leaderboard/i_leaderboard_controller.h"
#include "online/leaderboard/leaderboard_score_model.h"

namespace live_ops {

// The weekly tournament, by the period's currency; its tab is the page's TournamentLeaderboardTab. No
// state: the period lives in the preferences store.
class TournamentLeaderboardController : public ILeaderboardController {
 public:
  static constexpr const char* RowKey = "TournamentLeaderboardRow";

  engine::Task<> HandleLeaderboardScore(online::LeaderboardConfig config) override;
  // Starts the device's period when it has none; currency of a period the server has ended since is not
  // sent. `subScore` is not used.
  engine::Task<> UpdatePlayerDataInLeaderboard(online::LeaderboardConfig config, int subScore) override;
  void RestrictTheUser(const online::LeaderboardConfig& config) override;
  void ResetLeaderboard() override;

  engine::Task<bool> CanSubmitScore(online::LeaderboardConfig config);
  engine::Task<> ShowRecords(online::LeaderboardConfig config);

  // The device's period begins at `online`, the server's next reset being `reset`: the old currency is
  // discarded (and logged). Without a reset only the start time is stored, and this throws.
  static void StartPeriod(int64_t online, std::optional<int64_t> reset);
  // The player's record with `score`, under the public id.
  static online::LeaderboardScoreModel PlayerModel(int score);
};

}  // namespace live_ops
