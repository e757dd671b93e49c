/*
 * Keeps the shared leaderboard fields in one function-local static, built on first use.
 */
#include "live_ops/leaderboard/leaderboard_services.h"

namespace live_ops {

LeaderboardServices::Fields& LeaderboardServices::Storage() {
  static Fields fields;
  return fields;
}

}  // namespace live_ops
