#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/events/duel_event_config.h"

namespace live_ops {

// The duel's stored state and rules, apart from any popup: the points of a won level, the bot and its
// programme, the result and the rewards owed. Everything works on the preferences store and the bot
// service, so the end-of-level reports keep counting whether or not a duel popup is open.
class DuelLogic {
 public:
  static constexpr const char* PlayerScoreKey = "DuelPlayerScore";
  static constexpr const char* LoseCountKey = "LoseCount";
  static constexpr const char* DidPlayerWonInLastVisitKey = "DidPlayerWonInLastVisit";
  // The rewards the player has earned and not yet been shown (a JSON list), paid by the next
  // "ClaimReward": the start rewards once an opponent is asked for, the win rewards once a won duel
  // is decided.
  static constexpr const char* OwedRewardsKey = "DuelOwedRewards";
  static constexpr int MaxLoseCount = 2;

  // "Is_Event_{0}_Started_By_Player" of the configuration's class name.
  static std::string StartedByPlayerKey();
  // Beside the participation key: which of `botPerformanceConfigs` the running duel's bot plays by.
  static std::string SelectedBotKey(const DuelEventConfig& config);

  // The active duel's configuration; null while the duel is not active.
  static std::shared_ptr<DuelEventConfig> ActiveConfig();
  // A duel runs while its participation key holds a finish time.
  static bool IsEventRunning(const DuelEventConfig& config);
  // Whether a duel is loaded and the player has joined it: the condition for a won level to count in
  // the duel's observer.
  static bool TakesPartInRunningDuel();
  static int64_t FinishTime(const DuelEventConfig& config);

  // 10 at the first try after the last won level, 3 at the second, 1 from the third on.
  static int CalculateWinScore(int loseCount);
  static int LoseCount();
  static int StoredPlayerScore();
  // The end-of-level reports of the active duel: a won level adds its points (only while the bot has a
  // score record) and resets the lose count; a lost or left level raises it, to at most 2.
  static void TrackWin();
  static void TrackLose();
  static void UpdatePlayerScoreInDuel(const DuelEventConfig& config, int obtainedScore);

  // The player asks for an opponent: the bot with a programme drawn from the configuration, the
  // finish time, the programme's index, the start rewards owed and, for an event the player starts,
  // the record that they did, all in one commit.
  static void StartDuel(DuelEventConfig& config);
  // The running bot's programme: the one picked this run, else the stored index's (after a restart),
  // else the first. Kept in `selectedBot`.
  static std::shared_ptr<BotPerformanceConfig> SelectedBot(DuelEventConfig& config);
  // The bot's score now; 0 without a record.
  static int BotScore(const DuelEventConfig& config);
  static bool HasBotRecord(const DuelEventConfig& config);

  // Won when the bot is below the player's points, else when the player was ahead right after their
  // last won level.
  static bool IsPlayerWinner(int botScore, int playerScore);
  // Decides a running duel, ends the event and clears the duel, recording the win rewards owed first,
  // all in one commit. False (and nothing done) when no duel runs; `won` then says nothing.
  static bool FinishDuel(DuelEventConfig& config, bool& won);
  static void ClearData(DuelEventConfig& config);

  static std::vector<foundation::ClaimRewardModel> OwedRewards();
  // Shows "ClaimReward" at the front of the queue for every owed reward and deletes the record in the
  // same commit as the grant; a grant that cannot be made keeps the record for the next time. False
  // when nothing was owed or paid.
  static bool ClaimOwedRewards();

 private:
  static void AddOwedRewards(const std::vector<foundation::ClaimRewardModel>& rewards);
};

}  // namespace live_ops
