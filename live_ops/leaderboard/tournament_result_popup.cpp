/*
 * Shows the results of an ended tournament period and pays the player's reward when the popup
 * closes. Init reads the result list from server storage, sorts it and builds the rows; the row
 * that belongs to the player sets `_reward` from its rank. OnClosed then grants that reward and
 * marks the period as closed in one transaction, after which the page loads its rankings again.
 * Init has to set `_period` before a close can pay, since 0 stands for no period.
 */
#include "live_ops/leaderboard/tournament_result_popup.h"

#include <algorithm>
#include <exception>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/json_serialization_utility.h"
#include "live_ops/leaderboard/leader_board_score_row.h"
#include "live_ops/leaderboard/leaderboard_handler.h"
#include "live_ops/leaderboard/leaderboard_manager.h"
#include "live_ops/leaderboard/leaderboard_response.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "live_ops/leaderboard/tournament_leaderboard_token_generator.h"
#include "online/nakama/nakama_manager.h"
#include "online/nakama/nakama_storage_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"

namespace live_ops {

namespace {

using Tokens = TournamentLeaderboardTokenGenerator;
using foundation::PrefManager;

std::string MyPublicId() {
  return foundation::PublicId::Of(foundation::FoundationServices::DataManager()->PlayerUniqueId());
}

// Both rankings again, then the weekly one shown; owned by the page, as the popup is going.
engine::Task<> RefreshLeaderboards() {
  if (auto manager = LeaderboardServices::Storage().leaderboardManager) co_await manager->InitLeaderboards();
  // InitLeaderboards ends by opening the all-time tab, so the weekly one can be shown only after
  // it has finished. The handler is fetched after the await, as the page may have gone meanwhile.
  if (LeaderboardHandler* handler = LeaderboardServices::Storage().leaderboardHandler.Get())
    handler->ShowWeeklyLeaderboard();
}

}  // namespace

void TournamentResultPopup::Awake() {
  engine::Ref<TournamentResultPopup> self(this);
  // Payment hangs on OnClose and not on the buttons, so it is not tied to one way of closing the
  // popup.
  OnClose = [self] {
    if (TournamentResultPopup* popup = self.Get()) popup->OnClosed();
  };
  for (const auto& ref : closeButtons)
    if (engine::Button* button = ref.Get())
      button->onClick.AddListener([self] {
        if (TournamentResultPopup* popup = self.Get()) popup->Close();
      });
}

void TournamentResultPopup::OnDestroy() {
  PrefManager::DeleteData(Tokens::TournamentCurrencyToken);
}

engine::Task<> TournamentResultPopup::Init(TournamentConfig config, int64_t period) {
  _config = std::move(config);
  _period = period;
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  std::vector<platform::nakama::ApiStorageObject> objects;
  // Unreachable or unreadable results leave the popup open without rows; closing it pays nothing.
  try {
    if (!gateway || !gateway->StorageManager) throw std::runtime_error("no game-server gateway");
    objects =
        co_await gateway->StorageManager->LoadStorageData(_config.collectionName, _config.storageKey, "");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Tournament results: ") + e.what());
    co_return;
  }
  if (objects.empty()) {
    Close();
    co_return;
  }
  // The last argument turns a parse error into a discarded value instead of an exception. That
  // value is not an object, so malformed text takes the same path as a missing list.
  nlohmann::json value = nlohmann::json::parse(objects.front().value, nullptr, false);
  if (!value.is_object() || !value.contains("data") || value["data"].is_null()) {
    foundation::FoundationServices::DataManager()->SetTournamentCurrency(0);
    Close();
    co_return;
  }
  try {
    LeaderboardResponse response = value.get<LeaderboardResponse>();
    // Highest score first, and stable so that ties keep their stored order: 50, 80, 50 becomes 80
    // and then the two 50s as they came.
    std::stable_sort(response.data.begin(), response.data.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    // A negative limit is raised to 0 first, as the cast to size_t would make it huge. With 20
    // results and a limit of 10, ten rows are built; a player below that cut gets no row, so
    // CheckPlayerReward does not run.
    const size_t shown =
        std::min(response.data.size(), static_cast<size_t>(std::max(0, _config.maxPlayersToShowInResult)));
    const std::string me = MyPublicId();
    for (size_t i = 0; i < shown; ++i) {
      const online::LeaderboardScoreModel& entry = response.data[i];
      _globalLeaderboardScoreUiModel = _config.globalLeaderboardScoreUiModel;
      // Without the empty test, an unknown own id would match an entry whose id is empty too, and
      // mark a stranger's row as the player's.
      if (!me.empty() && entry.uniqueId == me)
        AddPlayerToLeaderboard(entry);
      else
        AddScoreToLeaderboard(entry, entry.uniqueId);
    }
  } catch (const std::exception& e) {
    // A rank without rewards, a missing picture: the rows so far stay.
    engine::Debug::LogError(std::string("Tournament results: ") + e.what());
  }
}

LeaderBoardScoreRow* TournamentResultPopup::AddScoreToLeaderboard(
    const online::LeaderboardScoreModel& scoreModel, const std::string& playerId) {
  LeaderBoardScoreRow* row = CreateRow(RowKey, content.Get());
  // Ranks follow the row order, so two entries with equal scores still get different ranks.
  const int rank = _scoreCount + 1;
  ShowRecordOnRow(*row, scoreModel, rank, _globalLeaderboardScoreUiModel, _loadedTextures);
  _config.ApplyRankGiftBox(*row, rank, _loadedTextures);
  // AddPlayerToLeaderboard passes the player's own id, so this test succeeds for that row and
  // fails for the others.
  if (!playerId.empty() && playerId == MyPublicId()) CheckPlayerReward(rank);
  PlaceRow(content.Get(), row->gameObject(), _globalLeaderboardScoreUiModel.scoreHeight);
  ++_scoreCount;
  return row;
}

void TournamentResultPopup::AddPlayerToLeaderboard(const online::LeaderboardScoreModel& scoreModel) {
  LeaderBoardScoreRow* row = AddScoreToLeaderboard(scoreModel, MyPublicId());
  // Applied after AddScoreToLeaderboard has filled and placed the row, so the own profile goes on
  // top of the general record.
  ShowOwnProfileOnRow(*row, scoreModel.uniqueId, _globalLeaderboardScoreUiModel, _loadedTextures);
}

void TournamentResultPopup::CheckPlayerReward(int rank) {
  // Ranks 1 to 3 take their own entry and later ones entry 4, so rank 7 is paid as entry 4.
  // Leaving `_reward` unset tells OnClosed that there is nothing to grant.
  _reward = _config.DetermineRankDetail(rank).rewardPerRank;
}

void TournamentResultPopup::OnClosed() {
  PrefManager::DeleteData(Tokens::TournamentCurrencyToken);
  // A period of 0 means that Init has not run, and an equal token that this result is settled;
  // neither case pays or reloads the rankings.
  if (_period == 0 || PrefManager::LoadLong(Tokens::ClosedResultPeriodToken, 0) == _period) return;
  {
    // The grant and the period's mark land together, so no second popup, close or start pays again.
    PrefManager::Transaction closing;
    // Without a reward the period is still marked as closed below, so its result does not come
    // back at the next refresh.
    if (_reward) {
      auto* claim = foundation::FoundationServices::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>(
          foundation::ClaimRewardPopup::PopupKey);
      if (!claim) throw std::runtime_error("the reward popup has no ClaimRewardPopup");
      claim->ClaimReward(*_reward, foundation::RewardContext::Home);
      // Not granted (logged by the claim): the period stays open, so the next refresh shows it again.
      if (!claim->Granted()) return;
    }
    PrefManager::SaveLong(Tokens::ClosedResultPeriodToken, _period);
  }
  // Placed after the transaction's scope, so the reload starts with the period already marked.
  if (LeaderboardHandler* handler = LeaderboardServices::Storage().leaderboardHandler.Get())
    engine::Spawn(handler, RefreshLeaderboards());
}

}  // namespace live_ops
