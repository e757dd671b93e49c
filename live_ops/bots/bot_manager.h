#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/utils/ordered_dictionary.h"
#include "live_ops/bots/bot_performance_config.h"
#include "live_ops/bots/bot_record_data_repo.h"

namespace core_game {
class IRandom;
}

namespace live_ops {

// The running bots: one record each, stored together as one JSON text under "BotSavedRepo", and a
// score that grows step by step on a named timer (the bot's id) as its configuration's cycles end.
// Times are the local game clock's. Every public operation loads the stored records first.
class BotManager {
 public:
  static constexpr const char* BotRepoKey = "BotSavedRepo";
  // What the competitions pass as end time: a moment that never comes.
  static constexpr const char* kNeverEnds = "999999999999999999";

  // Null draws from the game's shared random source.
  explicit BotManager(std::shared_ptr<core_game::IRandom> random = nullptr);
  ~BotManager();
  BotManager(const BotManager&) = delete;
  BotManager& operator=(const BotManager&) = delete;

  // Once until the next DropTable: reads the stored records, keeps those whose end time has not
  // passed and stores them again.
  void Init();
  // A new id is recorded with `profileData` and `endTime` and starts its first cycle; a known id keeps
  // its record and resumes from its last step with `performanceConfig`'s cycles. Cycles that have
  // already ended are applied before this returns, in order. Never arms a second timer for a bot.
  void StartTrackBot(const std::string& botId, std::optional<ProfileData> profileData,
                     std::shared_ptr<BotPerformanceConfig> performanceConfig, const std::string& endTime);
  // Both store the table, even for an unknown id; RemoveBot also removes the bot's timer.
  void RemoveBot(const std::string& botId);
  void RemoveBotData(const std::string& botId);
  std::optional<ProfileData> GetBotProfileData(const std::string& botId);
  // The record the manager updates, or null.
  std::shared_ptr<BotScoreRecordModel> GetBotScoreRecord(const std::string& botId);

  // The restart after a log-out or a cloud restore keeps this manager but not its table: the store
  // has been erased or replaced, so the next use reads it again, and steps of timers armed before
  // never reach it.
  void DropTable();

 private:
  void Save();
  void SetCheckForProgressTimer(const std::string& id, const std::shared_ptr<BotPerformanceConfig>& config,
                                int startCycle, int64_t startTime);
  void OnCycleEnd(const std::string& id, const std::shared_ptr<BotPerformanceConfig>& config, int cycle,
                  int64_t finish);
  void ProgressTheScore(const std::string& id, CycleData& cycle);

  std::shared_ptr<core_game::IRandom> _random;
  foundation::OrderedDictionary<std::string, BotRecordDataModel> _repoDict;
  bool _initialized = false;
  // Counts tables, so a timer armed for an earlier one does nothing.
  uint64_t _tableGeneration = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace live_ops
