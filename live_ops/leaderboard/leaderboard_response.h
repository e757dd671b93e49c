#pragma once
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "online/leaderboard/leaderboard_score_model.h"

namespace live_ops {

// A result list kept as a server storage object.
struct LeaderboardResponse {
  std::vector<online::LeaderboardScoreModel> data;
};
KASHI_JSON_RECORD(LeaderboardResponse, data)

}  // namespace live_ops
