/*
 * Writes the player's own record to the all-time ranking, then fetches the server's list and hands
 * each record to the tab as a row. LeaderboardController awaits the write before the listing, so
 * the list can already hold the fresh score. The tab is looked up through LeaderboardServices at
 * each use, since it can vanish while a task waits. A failed write is only logged, while a failed
 * listing puts the tab in its retry state.
 */
#include "live_ops/leaderboard/global_leaderboard_controller.h"

#include <ctime>
#include <exception>
#include <optional>
#include <string>

#include "foundation/clock/time_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/date_time.h"
#include "live_ops/leaderboard/global_leaderboard_tab.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "online/leaderboard/nakama_leaderboard_manager.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"

namespace live_ops {

namespace {

// Null when no tab is registered or the registered one is gone, so callers check the result and
// look it up again after a wait.
GlobalLeaderboardTab* Tab() {
  return LeaderboardServices::Storage().globalLeaderboardTab.Get();
}

// A missing gateway throws: during the write that is logged and passed over, during the listing it
// leads to the retry state.
online::NakamaLeaderboardManager& Leaderboards() {
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  if (!gateway || !gateway->LeaderboardManager) throw std::runtime_error("no game-server gateway");
  return *gateway->LeaderboardManager;
}

}  // namespace

void GlobalLeaderboardController::RestrictTheUser(const online::LeaderboardConfig& config) {
  GlobalLeaderboardTab* tab = Tab();
  if (!tab) return;
  // A score equal to minLevel is enough: with minLevel 10, a score of 9 shows the limit message
  // and 10 shows the start button.
  if (foundation::FoundationServices::DataManager()->PlayerScore() < config.minLevel)
    tab->ShowLimitMessage(config.minLevel);
  else
    tab->ShowStartButton();
}

void GlobalLeaderboardController::ResetLeaderboard() {
  if (GlobalLeaderboardTab* tab = Tab()) tab->ResetLeaderboard();
}

engine::Task<> GlobalLeaderboardController::UpdatePlayerDataInLeaderboard(online::LeaderboardConfig config,
                                                                          int /*subScore*/) {
  foundation::DataManager& data = *foundation::FoundationServices::DataManager();
  // Every player reads the metadata: it names the player by the public id only.
  online::LeaderboardScoreModel model;
  model.uniqueId = foundation::PublicId::Of(data.PlayerUniqueId());
  model.score = data.PlayerScore();
  model.playerName = data.PlayerName();
  model.avatarKey = data.PlayerAvatarKey();
  model.avatarFrameKey = data.PlayerAvatarFrameKey();
  const std::string metadata = foundation::JsonSerializationUtility::Serialize(model);
  // A write that fails (an unreachable server, a board that refuses client scores) must not keep the
  // others' records from the page.
  try {
    // The score goes out twice, as the record's score and inside the metadata, which is where
    // ShowRecords has the row take its number from.
    co_await Leaderboards().WriteInLeaderboard(config, model.score, CalculateSubScore(), metadata);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Error writing leaderboard record: ") + e.what());
  }
}

engine::Task<> GlobalLeaderboardController::HandleLeaderboardScore(online::LeaderboardConfig config) {
  co_await ShowWhileListing([] { return Tab(); }, ShowRecords(config));
}

engine::Task<> GlobalLeaderboardController::ShowRecords(online::LeaderboardConfig config) {
  platform::nakama::ApiLeaderboardRecordList list = co_await Leaderboards().GetLeaderboardRecords(config);
  // The list may arrive before the page has its tab, so the rows wait for one.
  co_await engine::WaitUntil([] { return Tab() != nullptr; });
  for (const auto& record : list.records) {
    GlobalLeaderboardTab* tab = Tab();
    if (!tab) throw std::runtime_error("the leaderboard tab is gone");
    tab->AddRecord(record.metadata, std::nullopt, config.globalLeaderboardScoreUiModel, RowKey);
  }
}

int GlobalLeaderboardController::CalculateSubScore() {
  std::tm target{};
  target.tm_year = 2030 - 1900;
  target.tm_mon = 0;
  target.tm_mday = 1;
  // A negative value lets mktime work out whether daylight saving applies on that date.
  target.tm_isdst = -1;
  const int64_t targetSeconds = static_cast<int64_t>(std::mktime(&target));
  const int64_t ticks = foundation::TimeManager::DeviceUtcTicks() - foundation::DateTime::UnixEpochTicks;
  // Ten million ticks make a second. Plain division rounds negative values toward zero, so the
  // second branch rounds down: -1 tick gives -(10'000'000 / 10'000'000) = -1, not 0.
  const int64_t nowSeconds = ticks >= 0 ? ticks / 10'000'000 : -((-ticks + 9'999'999) / 10'000'000);
  // One hour before the target gives 3600 / 60 = 60; from a full minute past it the result is
  // negative.
  return static_cast<int>((targetSeconds - nowSeconds) / 60);
}

}  // namespace live_ops
