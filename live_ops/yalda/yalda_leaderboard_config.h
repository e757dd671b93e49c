/*
 * Holds the settings of the event's leaderboard and converts them to and from JSON. Both
 * conversions handle the base leaderboard part first and then the members declared here, under the
 * same key names. At run time the leaderboard tab uses the timer key for its count-down, while the
 * collection name and storage key lead to the server object with the event's state.
 */
#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/time_span_wrapper.h"
#include "online/leaderboard/leaderboard_config.h"

namespace live_ops {

// The configuration asset "YaldaLeaderboardConfig": the event's server leaderboard, the count-down
// timer to its end and where the server keeps the event's state.
struct YaldaLeaderboardConfig : online::LeaderboardConfig {
  static constexpr const char* kAssetKey = "YaldaLeaderboardConfig";

  // Carried by the asset; nothing reads it.
  foundation::TimeSpanWrapper tournamentDuration;
  // The tab registers the event's end under this name and attaches its count-down to the same
  // name.
  std::string timerKey;
  // Used together with collectionName to look up the event-state object.
  std::string storageKey;
  std::string collectionName;
  // Carried by the asset; nothing reads them.
  int maxRankOfBestPlayers = 0;
  int maxPlayersToShowInResult = 0;

  const foundation::TimeSpanWrapper& TournamentDuration() const { return tournamentDuration; }
  const std::string& TimerKey() const { return timerKey; }
  const std::string& StorageKey() const { return storageKey; }
  const std::string& CollectionName() const { return collectionName; }
  int MaxRankOfBestPlayers() const { return maxRankOfBestPlayers; }
  int MaxPlayersToShowInResult() const { return maxPlayersToShowInResult; }
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const YaldaLeaderboardConfig& c) {
  // The cast picks the base's overload; passing c as it is would choose this function again and
  // recurse without end.
  to_json(json, static_cast<const online::LeaderboardConfig&>(c));
  json["tournamentDuration"] = c.tournamentDuration;
  json["timerKey"] = c.timerKey;
  json["storageKey"] = c.storageKey;
  json["collectionName"] = c.collectionName;
  json["maxRankOfBestPlayers"] = c.maxRankOfBestPlayers;
  json["maxPlayersToShowInResult"] = c.maxPlayersToShowInResult;
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, YaldaLeaderboardConfig& c) {
  // The same cast as in to_json, for the same reason. Base and own members are read from one flat
  // object.
  from_json(json, static_cast<online::LeaderboardConfig&>(c));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "tournamentDuration", c.tournamentDuration);
  JsonSerializationUtility::ReadMember(json, "timerKey", c.timerKey);
  JsonSerializationUtility::ReadMember(json, "storageKey", c.storageKey);
  JsonSerializationUtility::ReadMember(json, "collectionName", c.collectionName);
  JsonSerializationUtility::ReadMember(json, "maxRankOfBestPlayers", c.maxRankOfBestPlayers);
  JsonSerializationUtility::ReadMember(json, "maxPlayersToShowInResult", c.maxPlayersToShowInResult);
}

}  // namespace live_ops
