#pragma once
#include "live_ops/leaderboard/i_leaderboard_controller.h"

namespace live_ops {

// The all-time ranking, by the level reached; its tab is the page's GlobalLeaderboardTab. No state.
class GlobalLeaderboardController : public ILeaderboardController {
 public:
  static constexpr const char* RowKey = "GlobalPlayerScore";

  engine::Task<> HandleLeaderboardScore(online::LeaderboardConfig config) override;
  // `subScore` is not used: the record's sub-score is always the time left to a fixed date.
  engine::Task<> UpdatePlayerDataInLeaderboard(online::LeaderboardConfig config, int subScore) override;
  void RestrictTheUser(const online::LeaderboardConfig& config) override;
  void ResetLeaderboard() override;

  engine::Task<> ShowRecords(online::LeaderboardConfig config);
  // Whole minutes from the device's now to 2030-01-01 00:00 in the device's zone: of two records of one
  // level, the earlier one has the larger sub-score.
  static int CalculateSubScore();
};

}  // namespace live_ops
