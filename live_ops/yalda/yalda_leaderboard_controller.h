#pragma once
#include "live_ops/yalda/yalda_leaderboard_config.h"
#include "platform/engine/task.h"

namespace live_ops {

// The event's server leaderboard: the player's own record, written while the event has not ended, and
// the records read back into the event's leaderboard tab. No state.
class YaldaLeaderboardController {
 public:
  // Whether the record may be written now: with no event state on the server, yes; with a null one,
  // no; else up to and including the very tick of the end. A failed read fails the task.
  engine::Task<bool> CouldBeSubmitScore(YaldaLeaderboardConfig config);
  // The record: score and metadata score the event currency, sub-score "Last_Time_Of_Best_Score", the
  // metadata naming the player by the public id.
  engine::Task<> UpdatePlayerDataInLeaderboard(YaldaLeaderboardConfig config);
  // One row per listed record with a player's metadata, in the server's order, the player's own found by
  // the public id, then the own row below the list. Waits for the tab; a server failure or unreadable
  // metadata fails the task, the rows added so far staying.
  engine::Task<> GetLeaderboardData(YaldaLeaderboardConfig config);
};

}  // namespace live_ops
