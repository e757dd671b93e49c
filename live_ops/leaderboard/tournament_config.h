#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/time_span_wrapper.h"
#include "online/leaderboard/leaderboard_config.h"
#include "platform/engine/texture.h"

namespace live_ops {

class LeaderBoardScoreRow;

// What a weekly rank wins: the gift box's picture and its rewards.
struct TournamentRankDetail {
  std::string giftBoxId;
  std::vector<foundation::ClaimRewardModel> rewardPerRank;
};
KASHI_JSON_RECORD(TournamentRankDetail, giftBoxId, rewardPerRank)

// The configuration asset "TournamentConfig": the weekly server tournament (`leaderboardId`), its
// end-of-period timer, where the server keeps the last period's results, and the ranks' rewards.
struct TournamentConfig : online::LeaderboardConfig {
  foundation::TimeSpanWrapper tournamentDuration;  // not read by the game
  std::string timerKey;
  std::string storageKey;
  std::string collectionName;
  // Ranks 1, 2 and 3, and 4 for every later rank.
  std::map<int, TournamentRankDetail> rewardPerRank;
  int maxRankOfBestPlayers = 0;
  int maxPlayersToShowInResult = 0;

  const foundation::TimeSpanWrapper& TournamentDuration() const { return tournamentDuration; }
  const std::string& TimerKey() const { return timerKey; }
  const std::string& StorageKey() const { return storageKey; }
  const std::string& CollectionName() const { return collectionName; }
  int MaxRankOfBestPlayers() const { return maxRankOfBestPlayers; }
  int MaxPlayersToShowInResult() const { return maxPlayersToShowInResult; }
  // Throws std::out_of_range for a rank without an entry.
  const TournamentRankDetail& GetRewardPerRank(int rank) const { return rewardPerRank.at(rank); }
  // Ranks 1 to 3 their own entry, every other rank entry 4.
  const TournamentRankDetail& DetermineRankDetail(int rank) const {
    return GetRewardPerRank(rank >= 1 && rank <= 3 ? rank : 4);
  }
  // A row ranked up to `maxRankOfBestPlayers` shows its rank's gift box; the picture joins `textures`.
  void ApplyRankGiftBox(LeaderBoardScoreRow& row, int rank,
                        std::vector<std::shared_ptr<engine::Sprite>>& textures) const;
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const TournamentConfig& c) {
  to_json(json, static_cast<const online::LeaderboardConfig&>(c));
  json["tournamentDuration"] = c.tournamentDuration;
  json["timerKey"] = c.timerKey;
  json["storageKey"] = c.storageKey;
  json["collectionName"] = c.collectionName;
  BasicJsonType ranks = BasicJsonType::object();
  for (const auto& [rank, detail] : c.rewardPerRank) ranks[std::to_string(rank)] = detail;
  json["rewardPerRank"] = ranks;
  json["maxRankOfBestPlayers"] = c.maxRankOfBestPlayers;
  json["maxPlayersToShowInResult"] = c.maxPlayersToShowInResult;
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, TournamentConfig& c) {
  from_json(json, static_cast<online::LeaderboardConfig&>(c));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "tournamentDuration", c.tournamentDuration);
  JsonSerializationUtility::ReadMember(json, "timerKey", c.timerKey);
  JsonSerializationUtility::ReadMember(json, "storageKey", c.storageKey);
  JsonSerializationUtility::ReadMember(json, "collectionName", c.collectionName);
  JsonSerializationUtility::ReadMember(json, "maxRankOfBestPlayers", c.maxRankOfBestPlayers);
  JsonSerializationUtility::ReadMember(json, "maxPlayersToShowInResult", c.maxPlayersToShowInResult);
  c.rewardPerRank.clear();
  auto ranks = json.find("rewardPerRank");
  if (ranks == json.end() || ranks->is_null()) return;
  if (!ranks->is_object()) throw std::invalid_argument("rewardPerRank must be an object keyed by rank");
  for (auto it = ranks->begin(); it != ranks->end(); ++it)
    c.rewardPerRank[std::stoi(it.key())] = it.value().template get<TournamentRankDetail>();
}

}  // namespace live_ops
