/*
 * Submits the player's weekly currency to the server tournament and lists the tournament's records
 * on the weekly tab. A submit first goes through CanSubmitScore, which either starts a period on
 * this device or compares the stored reset with the server's; currency of an outdated period is
 * set to zero before the score is sent. The period's times and started flag live in the
 * preferences store, which the tab reads and writes too, so both must treat those keys alike. The
 * tab is looked up again at each use, since it may be gone after an await.
 */
#include "live_ops/leaderboard/tournament_leaderboard_controller.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "foundation/clock/time_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/json_serialization_utility.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "live_ops/leaderboard/tournament_leaderboard_tab.h"
#include "live_ops/leaderboard/tournament_leaderboard_token_generator.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "online/tournament/nakama_tournament_manager.h"
#include "platform/engine/log.h"

namespace live_ops {

namespace {

using Tokens = TournamentLeaderboardTokenGenerator;
using foundation::PrefManager;

TournamentLeaderboardTab* Tab() {
  return LeaderboardServices::Storage().tournamentLeaderboardTab.Get();
}

// Throws when the gateway or its tournament manager is absent, so callers need no null test of
// their own.
online::NakamaTournamentManager& Tournaments() {
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  if (!gateway || !gateway->TournamentManager) throw std::runtime_error("no game-server gateway");
  return *gateway->TournamentManager;
}

foundation::DataManager& Data() {
  return *foundation::FoundationServices::DataManager();
}

}  // namespace

void TournamentLeaderboardController::RestrictTheUser(const online::LeaderboardConfig& config) {
  TournamentLeaderboardTab* tab = Tab();
  if (!tab) return;
  // With a minLevel of 5, a score of 4 shows the limit message and a score of 5 shows the start
  // button.
  if (Data().PlayerScore() < config.minLevel)
    tab->ShowLimitMessage(config.minLevel);
  else
    tab->ShowStartButton();
}

void TournamentLeaderboardController::ResetLeaderboard() {
  if (TournamentLeaderboardTab* tab = Tab()) tab->ResetLeaderboard();
}

online::LeaderboardScoreModel TournamentLeaderboardController::PlayerModel(int score) {
  foundation::DataManager& data = Data();
  return {foundation::PublicId::Of(data.PlayerUniqueId()), score, data.PlayerName(), data.PlayerAvatarKey(),
          data.PlayerAvatarFrameKey()};
}

void TournamentLeaderboardController::StartPeriod(int64_t online, std::optional<int64_t> reset) {
  engine::Debug::Log(std::to_string(PrefManager::LoadInt(Tokens::TournamentCurrencyToken, 0)) +
                     " ***  Tournament currency");
  {
    // One commit: a kill never leaves a started period with the old currency.
    PrefManager::Transaction start;
    PrefManager::DeleteData(Tokens::TournamentCurrencyToken);
    Data().SetTournamentCurrency(0);
    PrefManager::SaveLong(Tokens::StartTimeToken, online);
    // Without a reset the started flag is not written, so a later submit or refresh tries to start
    // the period again.
    if (reset) {
      PrefManager::SaveLong(Tokens::NextResetTimeToken, *reset);
      PrefManager::SaveBool(Tokens::IsTournamentStartedToken, true);
    }
  }
  // Thrown outside the transaction's scope, so the error does not unwind through the commit of the
  // start time.
  if (!reset) throw std::runtime_error("the tournament's reset time is unknown: the period is not started");
}

engine::Task<bool> TournamentLeaderboardController::CanSubmitScore(online::LeaderboardConfig config) {
  const bool started = PrefManager::LoadBool(Tokens::IsTournamentStartedToken, false);
  const int64_t online = co_await foundation::FoundationServices::TimeManager()->GetOnlineEpochTime();
  const std::optional<int64_t> reset = co_await Tournaments().GetTournamentResetTime(config);
  if (!started) {
    StartPeriod(online, reset);
    co_return true;
  }
  // A stored reset behind the server's means the device's period has ended: stored 100 against 200
  // gives false, stored 200 against 200 gives true. With no server reset, or a clock not yet past
  // the last finish, the answer is true.
  if (online - PrefManager::LoadLong(Tokens::LastFinishTimeToken, 0) > 0 && reset)
    co_return PrefManager::LoadLong(Tokens::NextResetTimeToken, 0) >= *reset;
  co_return true;
}

engine::Task<> TournamentLeaderboardController::UpdatePlayerDataInLeaderboard(
    online::LeaderboardConfig config, int /*subScore*/) {
  // Stays true when the check throws, StartPeriod's missing reset included, so the submit below
  // still goes ahead.
  bool can = true;
  try {
    can = co_await CanSubmitScore(config);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
  if (!can) Data().SetTournamentCurrency(0);
  // Read only after the check, because both StartPeriod and the line above can have set it to
  // zero.
  const int currency = Data().TournamentCurrency();
  online::NakamaTournamentManager& tournaments = Tournaments();
  // Outside any try block here: an exception from this call skips the record write and reaches the
  // caller.
  co_await tournaments.SubmitTournamentScore(currency, config);
  // A write that cannot start (no session) has been logged by the first; the listing still follows.
  try {
    co_await tournaments.WriteInTournamentRecordsRPC(
        config, currency, foundation::JsonSerializationUtility::Serialize(PlayerModel(currency)));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Error writing tournament record: ") + e.what());
  }
}

engine::Task<> TournamentLeaderboardController::HandleLeaderboardScore(online::LeaderboardConfig config) {
  co_await ShowWhileListing([] { return Tab(); }, ShowRecords(config));
}

engine::Task<> TournamentLeaderboardController::ShowRecords(online::LeaderboardConfig config) {
  auto list = co_await Tournaments().GetTournamentRecords(config);
  if (!list) throw std::runtime_error("the tournament's records could not be listed");
  // The records can arrive before the tab has registered itself in its Init, so the rows wait for
  // it.
  co_await engine::WaitUntil([] { return Tab() != nullptr; });
  for (const auto& record : list->records) {
    TournamentLeaderboardTab* tab = Tab();
    if (!tab) throw std::runtime_error("the tournament tab is gone");
    // The record's own score: the currency of this period, whatever an older metadata says.
    const int score = static_cast<int>(
        std::clamp<int64_t>(record.score, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // A 64-bit score of 3,000,000,000 arrives here as 2,147,483,647, the largest int, instead of
    // wrapping to a negative number.
    tab->AddRecord(record.metadata, score, config.globalLeaderboardScoreUiModel, RowKey);
  }
}

}  // namespace live_ops
