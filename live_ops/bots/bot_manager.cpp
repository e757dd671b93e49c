/*
 * Moves bots' scores forward on timers and keeps their records in the preferences. Init loads the
 * stored table once, and the public methods that need the table go through it. Tracking a bot
 * creates or resumes its record and sets a timer for its current cycle. When that fires, the score
 * is changed and saved, the cycle's action runs, and the next timer is set. A bot's id names both
 * its record and its timer. Callbacks first check that the manager is alive and its table has not
 * been dropped since.
 */
#include "live_ops/bots/bot_manager.h"

#include <exception>
#include <utility>

#include "core_game/level_loading/shared_random.h"
#include "foundation/clock/time_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/number_parsing.h"
#include "foundation/utils/time_utils.h"
#include "platform/engine/log.h"

namespace live_ops {

using foundation::FoundationServices;

namespace {

int64_t Now() {
  return FoundationServices::TimeManager()->GetEpochTime();
}

// A stored record is kept only when all its times read as ticks; the records this manager writes
// always do.
bool TimesParse(const BotRecordDataModel& record) {
  return foundation::TryParseInt64(record.StartTime) && foundation::TryParseInt64(record.EndTime) &&
         foundation::TryParseInt64(record.ScoreRecord->lastChangeTime);
}

}  // namespace

BotManager::BotManager(std::shared_ptr<core_game::IRandom> random)
    : _random(random ? std::move(random) : std::make_shared<core_game::SharedRandom>()) {}

BotManager::~BotManager() {
  *_alive = false;
}

void BotManager::Init() {
  if (_initialized) return;
  // Set before the load, so that unreadable data is not read again on each call.
  _initialized = true;
  _repoDict.Clear();
  std::optional<BotRecordDataRepo> stored;
  try {
    stored = foundation::JsonSerializationUtility::Deserialize<BotRecordDataRepo>(
        foundation::PrefManager::LoadString(BotRepoKey, ""));
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("the stored bots cannot be read and are dropped: ") + e.what());
    return;
  }
  if (!stored) return;
  const int64_t now = Now();
  for (BotRecordDataModel& record : stored->RecordDataModels) {
    if (!TimesParse(record)) {
      engine::Debug::LogWarning("the stored bot \"" + record.Id +
                                "\" has a time that is not a number; dropped");
      continue;
    }
    // Copied, because the record is moved away in the same call that needs its id as the key.
    const std::string id = record.Id;
    // A bot whose end is exactly now is kept. Of several records with one id, the first not yet
    // ended wins.
    if (*foundation::TryParseInt64(record.EndTime) < now || _repoDict.ContainsKey(id)) continue;
    _repoDict.Add(id, std::move(record));
  }
  Save();
}

// Forgets the table in memory but not the stored one, so the next Init reads it again. The raised
// generation turns callbacks of timers already set into no-ops.
void BotManager::DropTable() {
  _initialized = false;
  _repoDict.Clear();
  ++_tableGeneration;
}

// The end time is stored unchecked and must be a whole number in text form: the next load drops a
// record whose end does not parse.
void BotManager::StartTrackBot(const std::string& botId, std::optional<ProfileData> profileData,
                               std::shared_ptr<BotPerformanceConfig> performanceConfig,
                               const std::string& endTime) {
  Init();
  if (!performanceConfig) return;
  // A known bot resumes from its record, and the profile and end time passed in are ignored.
  // ScoreState counts the cycles applied, so it is also the index of the next one.
  if (_repoDict.ContainsKey(botId)) {
    const BotRecordDataModel& record = _repoDict.Item(botId);
    int64_t from = foundation::TryParseInt64(record.ScoreRecord->lastChangeTime).value_or(0);
    if (from == 0) from = foundation::TryParseInt64(record.StartTime).value_or(0);
    SetCheckForProgressTimer(botId, performanceConfig, record.ScoreRecord->ScoreState, from);
    return;
  }
  const int64_t start =
      performanceConfig->isAutoStartBot
          ? Now()
          : foundation::TimeUtils::DateTimeToLong(performanceConfig->StartDateTime.GetDateTime());
  BotRecordDataModel record;
  record.Id = botId;
  record.ProfileData = std::move(profileData);
  record.StartTime = std::to_string(start);
  record.EndTime = endTime;
  record.ScoreRecord->lastChangeTime = record.StartTime;
  // Added before the timer is set: a cycle already due runs inside that call, and OnCycleEnd
  // ignores an id that is not in the table.
  _repoDict.Add(botId, std::move(record));
  Save();
  SetCheckForProgressTimer(botId, performanceConfig, 0, start);
}

void BotManager::RemoveBot(const std::string& botId) {
  RemoveBotData(botId);
  FoundationServices::TimerManager()->RemoveTimer(botId);
}

void BotManager::RemoveBotData(const std::string& botId) {
  Init();
  _repoDict.Remove(botId);
  Save();
}

std::optional<ProfileData> BotManager::GetBotProfileData(const std::string& botId) {
  Init();
  if (!_repoDict.ContainsKey(botId)) return std::nullopt;
  return _repoDict.Item(botId).ProfileData;
}

std::shared_ptr<BotScoreRecordModel> BotManager::GetBotScoreRecord(const std::string& botId) {
  Init();
  if (!_repoDict.ContainsKey(botId)) return nullptr;
  // Shares the live record, so the holder sees later score changes.
  return _repoDict.Item(botId).ScoreRecord;
}

void BotManager::Save() {
  BotRecordDataRepo repo;
  for (const auto& [id, record] : _repoDict) repo.RecordDataModels.push_back(record);
  foundation::PrefManager::SaveString(BotRepoKey, foundation::JsonSerializationUtility::Serialize(repo));
}

void BotManager::SetCheckForProgressTimer(const std::string& id,
                                          const std::shared_ptr<BotPerformanceConfig>& config, int startCycle,
                                          int64_t startTime) {
  foundation::TimerManager& timers = *FoundationServices::TimerManager();
  // A bot whose timer is still waiting keeps it, so tracking the bot twice does not double its
  // cycles.
  if (timers.HasTimer(id)) return;
  if (startCycle < 0 || startCycle >= static_cast<int>(config->cycleDatas.size())) return;
  // With a start of 100, cycles of 10 and a clock at 125, the cycles due at 110 and 120 run at
  // once and the third waits for 130.
  const int64_t finish = startTime + foundation::TimeUtils::TimeSpanToLong(
                                         config->cycleDatas[startCycle].duration.GetTimeSpan());
  // A finish already passed runs at once, inside this call: that is how a bot catches up.
  timers.SetTimer(id, finish,
                  [this, alive = _alive, generation = _tableGeneration, id, config, startCycle, finish] {
                    if (*alive && generation == _tableGeneration) OnCycleEnd(id, config, startCycle, finish);
                  });
}

void BotManager::OnCycleEnd(const std::string& id, const std::shared_ptr<BotPerformanceConfig>& config,
                            int cycle, int64_t finish) {
  if (!_repoDict.ContainsKey(id)) return;
  CycleData& data = config->cycleDatas[cycle];
  ProgressTheScore(id, data);
  // Saved before the action runs, so that this step is already stored if the action drops the
  // table.
  Save();
  // Held in locals because the action may destroy this manager, after which its members cannot be
  // read.
  const std::shared_ptr<bool> alive = _alive;
  const uint64_t generation = _tableGeneration;
  data.OnProgressed();
  // The action may have removed the bot or restarted the game.
  if (!*alive || generation != _tableGeneration || !_repoDict.ContainsKey(id)) return;
  // The next cycle counts from when this one was due, not from when it was applied.
  if (cycle + 1 < static_cast<int>(config->cycleDatas.size()))
    SetCheckForProgressTimer(id, config, cycle + 1, finish);
}

void BotManager::ProgressTheScore(const std::string& id, CycleData& cycle) {
  cycle.NormalizePossibilities();
  BotScoreRecordModel& score = *_repoDict.Item(id).ScoreRecord;
  score.lastChangeTime = std::to_string(Now());
  // Counted even for a cycle without entries; otherwise resuming would repeat that cycle.
  score.ScoreState += 1;
  // A cycle without entries has no step; it leaves the score as it is.
  if (cycle.CyclePossibilitiesData.empty()) return;
  const int pick = cycle.PickScore(*_random);
  // From a score of 12, a pick of 5 gives 5 when the cycle replaces the score and 17 when it adds.
  score.Score = cycle.ReplacingScoreBot ? pick : score.Score + pick;
}

}  // namespace live_ops
