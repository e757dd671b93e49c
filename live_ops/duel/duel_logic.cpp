/*
 * Keeps the duel's lasting state in the preferences store and its opponent in the bot service, so
 * the functions here hold nothing between calls except the points and the picked programme cached
 * on the shared configuration. StartDuel writes the participation key, TrackWin and TrackLose feed
 * the score and lose count while levels are played, and FinishDuel decides the result and clears
 * the duel. Rewards take a separate path: they are appended to an owed list that outlives the duel
 * and leaves the store only through ClaimOwedRewards. Writes that belong together share a
 * transaction, and the functions nest theirs when they call each other.
 */
#include "live_ops/duel/duel_logic.h"

#include <algorithm>
#include <exception>

#include "core_game/services/core_game_services.h"
#include "foundation/clock/time_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/number_parsing.h"
#include "foundation/utils/random.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/bots/bot_manager.h"
#include "live_ops/bots/bot_profile_generator.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_activator.h"
#include "live_ops/services/live_ops_services.h"
#include "platform/engine/log.h"

namespace live_ops {

using foundation::PrefManager;

std::string DuelLogic::StartedByPlayerKey() {
  return std::string("Is_Event_") + DuelEventConfig::kClassName + "_Started_By_Player";
}

std::string DuelLogic::SelectedBotKey(const DuelEventConfig& config) {
  return config.participantTimerId + "_Selected_Bot";
}

// Null covers three cases: no live-ops container, no entry for this configuration type, or an
// entry whose configuration is of another type, where the cast gives null.
std::shared_ptr<DuelEventConfig> DuelLogic::ActiveConfig() {
  std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer();
  if (!liveOps) return nullptr;
  liveOps->Init();
  if (!liveOps->EventModelCollection.ContainsKey(typeid(DuelEventConfig))) return nullptr;
  return std::dynamic_pointer_cast<DuelEventConfig>(
      liveOps->EventModelCollection.Item(typeid(DuelEventConfig))->config);
}

bool DuelLogic::IsEventRunning(const DuelEventConfig& config) {
  return !PrefManager::LoadString(config.participantTimerId, "").empty();
}

bool DuelLogic::TakesPartInRunningDuel() {
  std::shared_ptr<DuelEventConfig> config = ActiveConfig();
  return config && IsEventRunning(*config);
}

int64_t DuelLogic::FinishTime(const DuelEventConfig& config) {
  // A finish time that does not read as ticks has passed: the duel ends at its next look.
  return foundation::TryParseInt64(PrefManager::LoadString(config.participantTimerId, "")).value_or(0);
}

// The default branch takes every other stored value, a negative one included, so an odd count
// still earns 1 point.
int DuelLogic::CalculateWinScore(int loseCount) {
  switch (loseCount) {
    case 0:
      return 10;
    case 1:
      return 3;
    default:
      return 1;
  }
}

int DuelLogic::LoseCount() {
  return PrefManager::LoadInt(LoseCountKey, 0);
}

int DuelLogic::StoredPlayerScore() {
  return PrefManager::LoadInt(PlayerScoreKey, 0);
}

// The lose count must be read before it is reset, since it sets the points. After two lost levels
// a win adds 1, so 13 points become 14, and the next win without a loss adds 10. Without a bot
// record no points are added, but the count still returns to 0.
void DuelLogic::TrackWin() {
  std::shared_ptr<DuelEventConfig> config = ActiveConfig();
  if (!config) return;
  PrefManager::Transaction win;
  UpdatePlayerScoreInDuel(*config, CalculateWinScore(LoseCount()));
  PrefManager::SaveInt(LoseCountKey, 0);
}

// The cap matches the last step of CalculateWinScore: the count goes 0, 1, 2 and then stays at 2.
void DuelLogic::TrackLose() {
  PrefManager::SaveInt(LoseCountKey, std::min(LoseCount() + 1, MaxLoseCount));
}

void DuelLogic::UpdatePlayerScoreInDuel(const DuelEventConfig& config, int obtainedScore) {
  std::shared_ptr<BotScoreRecordModel> bot = LiveOpsServices::BotManager()->GetBotScoreRecord(config.botID);
  if (!bot) return;
  const int total = StoredPlayerScore() + obtainedScore;
  PrefManager::Transaction score;
  PrefManager::SaveInt(PlayerScoreKey, total);
  // Being level is not being ahead: 10 points plus 3 against a bot at 13 stores false.
  // IsPlayerWinner reads this flag when the duel is decided.
  PrefManager::SaveBool(DidPlayerWonInLastVisitKey, bot->Score < total);
}

// Without any programme nothing is stored, so the duel does not count as running afterwards.
void DuelLogic::StartDuel(DuelEventConfig& config) {
  if (config.botPerformanceConfigs.empty()) return;
  const int picked = foundation::Random::Range(0, static_cast<int>(config.botPerformanceConfigs.size()));
  config.selectedBot = config.botPerformanceConfigs[static_cast<size_t>(picked)];
  const int64_t finish = foundation::FoundationServices::TimeManager()->GetEpochTime() +
                         foundation::TimeUtils::TimeSpanToLong(config.timerToParticipate.GetTimeSpan());
  PrefManager::Transaction start;
  // A finish time already stored is kept, so starting again cannot lengthen a running duel.
  if (!IsEventRunning(config)) PrefManager::SaveLong(config.participantTimerId, finish);
  // The index is stored because `selectedBot` lives only in memory; SelectedBot uses it to find
  // the same programme after a restart.
  PrefManager::SaveInt(SelectedBotKey(config), picked);
  LiveOpsServices::BotManager()->StartTrackBot(
      config.botID, LiveOpsServices::BotProfileGenerator()->GenerateRandomIdentity(), config.selectedBot,
      BotManager::kNeverEnds);
  AddOwedRewards(config.startDuelRewards);
  if (config.isPlayerStarter) PrefManager::SaveBool(StartedByPlayerKey(), true);
}

std::shared_ptr<BotPerformanceConfig> DuelLogic::SelectedBot(DuelEventConfig& config) {
  if (config.selectedBot) return config.selectedBot;
  if (config.botPerformanceConfigs.empty()) return nullptr;
  const int stored = PrefManager::LoadInt(SelectedBotKey(config), 0);
  // The configuration may hold fewer programmes than when the index was stored. With three of
  // them, 0 to 2 are valid and a stored 3 falls back to the first.
  const bool known = stored >= 0 && stored < static_cast<int>(config.botPerformanceConfigs.size());
  if (!known)
    engine::Debug::LogWarning("The duel's bot programme " + std::to_string(stored) +
                              " is not in the configuration; the first one stands in");
  config.selectedBot = config.botPerformanceConfigs[known ? static_cast<size_t>(stored) : 0];
  return config.selectedBot;
}

bool DuelLogic::HasBotRecord(const DuelEventConfig& config) {
  return LiveOpsServices::BotManager()->GetBotScoreRecord(config.botID) != nullptr;
}

int DuelLogic::BotScore(const DuelEventConfig& config) {
  std::shared_ptr<BotScoreRecordModel> bot = LiveOpsServices::BotManager()->GetBotScoreRecord(config.botID);
  return bot ? bot->Score : 0;
}

// The stored flag can outweigh the current scores: a player who led 13 to 10 after their last won
// level still wins if the bot has reached 20 by the finish.
bool DuelLogic::IsPlayerWinner(int botScore, int playerScore) {
  return botScore < playerScore || PrefManager::LoadBool(DidPlayerWonInLastVisitKey, false);
}

bool DuelLogic::FinishDuel(DuelEventConfig& config, bool& won) {
  if (!IsEventRunning(config)) return false;
  // The result is taken before ClearData, which deletes the scores and the flag it rests on. As
  // the participation key goes too, a second call returns false and cannot record the win rewards
  // twice.
  won = IsPlayerWinner(BotScore(config), StoredPlayerScore());
  PrefManager::Transaction finish;
  if (won) AddOwedRewards(config.winRewards);
  if (std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer()) {
    liveOps->Init();
    liveOps->EventActivator->EndEvent(config);
  }
  ClearData(config);
  return true;
}

// The owed rewards and the lose count are left in place: the rewards are still to be paid after
// the duel is gone.
void DuelLogic::ClearData(DuelEventConfig& config) {
  PrefManager::Transaction clear;
  PrefManager::DeleteData(config.participantTimerId);
  PrefManager::DeleteData(SelectedBotKey(config));
  PrefManager::DeleteData(PlayerScoreKey);
  PrefManager::DeleteData(DidPlayerWonInLastVisitKey);
  config.playerScore = 0;
  config.selectedBot = nullptr;
  LiveOpsServices::BotManager()->RemoveBot(config.botID);
}

std::vector<foundation::ClaimRewardModel> DuelLogic::OwedRewards() {
  try {
    return foundation::JsonSerializationUtility::Deserialize<std::vector<foundation::ClaimRewardModel>>(
               PrefManager::LoadString(OwedRewardsKey, ""))
        .value_or(std::vector<foundation::ClaimRewardModel>{});
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The duel's owed rewards cannot be read: ") + e.what());
    return {};
  }
}

// Appends to what is already owed, so start rewards not yet claimed are kept beside the win
// rewards.
void DuelLogic::AddOwedRewards(const std::vector<foundation::ClaimRewardModel>& rewards) {
  if (rewards.empty()) return;
  std::vector<foundation::ClaimRewardModel> owed = OwedRewards();
  owed.insert(owed.end(), rewards.begin(), rewards.end());
  PrefManager::SaveString(OwedRewardsKey, foundation::JsonSerializationUtility::Serialize(owed));
}

bool DuelLogic::ClaimOwedRewards() {
  std::vector<foundation::ClaimRewardModel> owed = OwedRewards();
  if (owed.empty()) {
    // A record that yields no rewards, whether empty or unreadable, is removed so that later calls
    // find nothing to read.
    if (PrefManager::HasData(OwedRewardsKey)) PrefManager::DeleteData(OwedRewardsKey);
    return false;
  }
  foundation::ClaimRewardPopup* popup = nullptr;
  try {
    popup = foundation::FoundationServices::PopupManager()->ShowPopupByForce<foundation::ClaimRewardPopup>(
        foundation::ClaimRewardPopup::PopupKey);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The duel's rewards cannot be shown: ") + e.what());
  }
  if (!popup) return false;
  // Opened before the grant so that the grant's writes and the deletion of the record belong to
  // one commit; apart, an interruption between them could pay twice.
  PrefManager::Transaction claim;
  popup->ClaimReward(std::move(owed), foundation::RewardContext::Home);
  if (!popup->Granted()) return false;
  PrefManager::DeleteData(OwedRewardsKey);
  return true;
}

}  // namespace live_ops
