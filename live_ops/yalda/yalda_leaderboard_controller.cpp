/*
 * Writes the player's own record to the event's server leaderboard and turns the records read back
 * into rows of the leaderboard tab. Before a write it asks the server's event state whether
 * records still count, and writes nothing if they do not. Reading fetches the list, waits for the
 * tab, adds the rows and then has the tab make the player's own row. The tab is reached through
 * the event container's shared storage.
 */
#include "live_ops/yalda/yalda_leaderboard_controller.h"

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/json_serialization_utility.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_leaderboard_tab.h"
#include "live_ops/yalda/yalda_remote_data_model.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "online/leaderboard/leaderboard_score_model.h"
#include "online/leaderboard/nakama_leaderboard_manager.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"

namespace live_ops {

namespace {

// A missing gateway or manager becomes an exception, which fails the calling task.
online::NakamaLeaderboardManager& Leaderboards() {
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  if (!gateway || !gateway->LeaderboardManager) throw std::runtime_error("the game server is not set up");
  return *gateway->LeaderboardManager;
}

YaldaLeaderboardTab* Tab() {
  return YaldaEventContainer::Storage().LeaderboardTab.Get();
}

}  // namespace

engine::Task<bool> YaldaLeaderboardController::CouldBeSubmitScore(YaldaLeaderboardConfig config) {
  const YaldaEventState state = co_await LoadYaldaEventState(std::move(config));
  // The clock only matters, and is only waited for, when there is an end to compare it with.
  const int64_t now = state.model ? co_await YaldaOnlineClock()() : 0;
  co_return state.AcceptsRecordAt(now);
}

engine::Task<> YaldaLeaderboardController::UpdatePlayerDataInLeaderboard(YaldaLeaderboardConfig config) {
  if (!co_await CouldBeSubmitScore(config)) co_return;
  foundation::DataManager& data = *foundation::FoundationServices::DataManager();
  // Every player reads the metadata: it names the player by the public id only.
  online::LeaderboardScoreModel model;
  model.uniqueId = foundation::PublicId::Of(data.PlayerUniqueId());
  model.score = data.YaldaCurrency();
  model.playerName = data.PlayerName();
  model.avatarKey = data.PlayerAvatarKey();
  model.avatarFrameKey = data.PlayerAvatarFrameKey();
  // Zero when this device has saved no such time.
  const int subScore = foundation::PrefManager::LoadInt(YaldaTokenGenerator::LastTimeOfBestScore, 0);
  co_await Leaderboards().WriteInLeaderboard(config, model.score, subScore,
                                             foundation::JsonSerializationUtility::Serialize(model));
}

engine::Task<> YaldaLeaderboardController::GetLeaderboardData(YaldaLeaderboardConfig config) {
  platform::nakama::ApiLeaderboardRecordList list = co_await Leaderboards().GetLeaderboardRecords(config);
  // The list may arrive before the tab has awoken. There is no time limit, so the task goes on
  // waiting for as long as there is no tab.
  co_await engine::WaitUntil([] { return Tab() != nullptr; });
  for (const auto& record : list.records) {
    std::optional<int> score;
    // The rows take an int. A score of 2147483647 is passed on, while 2147483648 is logged and
    // leaves the score empty; the record still goes to the tab, without a wrapped number.
    if (record.score < std::numeric_limits<int32_t>::min() ||
        record.score > std::numeric_limits<int32_t>::max())
      engine::Debug::LogError("The record's score " + std::to_string(record.score) +
                              " is not a 32-bit number");
    else
      score = static_cast<int>(record.score);
    // Looked up afresh for each record, so that a destroyed tab ends the task with an error and is
    // not used through a stale pointer.
    YaldaLeaderboardTab* tab = Tab();
    if (!tab) throw std::runtime_error("the Yalda leaderboard tab is gone");
    tab->AddRecord(record.metadata, score, config.globalLeaderboardScoreUiModel, YaldaLeaderboardTab::RowKey);
  }
  YaldaLeaderboardTab* tab = Tab();
  if (!tab) throw std::runtime_error("the Yalda leaderboard tab is gone");
  // Comes last because the own row shows the rank remembered while the listed rows were added.
  tab->CreateMyUserModel();
}

}  // namespace live_ops
