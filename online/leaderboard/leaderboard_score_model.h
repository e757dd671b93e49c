#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// The metadata of every leaderboard and tournament record, which every player reads. `uniqueId` is
// therefore the player's public id (foundation::PublicId), never the unique id that logs the device in;
// whoever looks for the player's own record compares it with the player's public id.
struct LeaderboardScoreModel {
  std::string uniqueId;
  int score = 0;
  std::string playerName;
  std::string avatarKey;
  std::string avatarFrameKey;
};
KASHI_JSON_RECORD(LeaderboardScoreModel, uniqueId, score, playerName, avatarKey, avatarFrameKey)

}  // namespace online
