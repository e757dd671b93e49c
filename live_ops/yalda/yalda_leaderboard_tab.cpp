/*
 * Ranks the player in the event's tab and keeps the event's started flag, start date and
 * count-down on this device. On awaking, the tab publishes itself in the event container, where
 * the leaderboard controller finds it, and spawns the update. The update reads the server clock
 * and the end, starts or stops the event locally, then spawns the state check and attaches the
 * count-down. Independently of that, the controller adds the records and finally asks for the own
 * row. The flag and the date live in the preferences and so outlast the tab.
 */
#include "live_ops/yalda/yalda_leaderboard_tab.h"

#include <exception>
#include <functional>
#include <optional>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/date_time.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/leaderboard/leader_board_score_row.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_remote_data_model.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "platform/engine/log.h"

namespace live_ops {

using foundation::PrefManager;

void YaldaLeaderboardTab::Awake() {
  YaldaEventContainer::Storage().LeaderboardTab = this;
  // Loaded before UpdateUI is spawned, because that coroutine dereferences the configuration
  // unchecked.
  _yaldaLeaderboardConfig = LoadYaldaLeaderboardConfig();
  engine::Spawn(this, UpdateUI());
}

void YaldaLeaderboardTab::AddPlayerToLeaderboard(const online::LeaderboardScoreModel& model,
                                                 const std::string& objectName) {
  // Read before the base adds the row: with 4 scores listed the player gets rank 5. Afterwards the
  // count could already include the player.
  _myRank = ScoreCount() + 1;
  BaseLeaderboardRowDecorator::AddPlayerToLeaderboard(model, objectName);
}

void YaldaLeaderboardTab::CreateMyUserModel() {
  LeaderBoardScoreRow* row = CreateRow(RowKey, myUserHolder.Get());
  _myRow = &row->gameObject();
  foundation::DataManager& data = *foundation::FoundationServices::DataManager();
  online::LeaderboardScoreModel mine;
  mine.uniqueId = foundation::PublicId::Of(data.PlayerUniqueId());
  // The local total, which may be ahead of the server's record.
  mine.score = data.YaldaCurrency();
  mine.playerName = data.PlayerName();
  mine.avatarKey = data.PlayerAvatarKey();
  mine.avatarFrameKey = data.PlayerAvatarFrameKey();
  // The rank it was listed at, with that rank's medal; a rank of -1 has none.
  ShowRecordOnRow(*row, mine, _myRank, _globalLeaderboardScoreUiModel, loadedTextures);
  // -1 is the initial value, left in place when no listed record was the player's.
  if (_myRank == -1) row->ChangeRankMorThan100();
  ShowOwnProfileOnRow(*row, mine.uniqueId, _globalLeaderboardScoreUiModel, loadedTextures);
  engine::RectTransform& rect = row->gameObject().transform();
  rect.localScale = {1, 1, 1};
  rect.anchoredPosition = {0, 0};
}

engine::Task<> YaldaLeaderboardTab::UpdateUI() {
  const int64_t now = co_await YaldaOnlineClock()();
  const std::optional<int64_t> end = co_await TryToGetEndActiveTime(*_yaldaLeaderboardConfig);
  // Read once, before the flag can change below. An event that was running and is found to be over
  // is therefore cleared but not started again in the same pass.
  const bool started = PrefManager::LoadBool(YaldaTokenGenerator::IsYaldaEventStartedToken, false);
  // Without an end from the server the flag, the date and the timer are all left alone.
  if (!end) co_return;
  if (started && *end - now < 0) PrefManager::SaveBool(YaldaTokenGenerator::IsYaldaEventStartedToken, false);
  if (!started) {
    {
      // The date and the flag together: a kill never leaves one without the other.
      PrefManager::Transaction start;
      PrefManager::SaveLong(YaldaTokenGenerator::StartDateToken(), now);
      PrefManager::SaveBool(YaldaTokenGenerator::IsYaldaEventStartedToken, true);
    }
    // Runs after the transaction's scope has closed. A listener that throws is only logged, so the
    // state check and the count-down still follow.
    if (std::function<void()> onStarted = YaldaEventContainer::Storage().OnEventStarted) {
      try {
        onStarted();
      } catch (const std::exception& e) {
        engine::Debug::Log(std::string("OnEventStarted: ") + e.what());
      }
    }
  }
  // Not awaited: the count-down is attached without waiting for CheckState to register the timer.
  engine::Spawn(this, CheckState());
  SetupTimer();
}

engine::Task<> YaldaLeaderboardTab::CheckState() {
  const int64_t now = co_await YaldaOnlineClock()();
  const int64_t startDate = PrefManager::LoadLong(YaldaTokenGenerator::StartDateToken(), 0);
  // Compares days and not elapsed time: a start at 23:50 UTC checked at 00:10 UTC falls on another
  // day, so the flag is cleared and no timer is registered.
  if (foundation::TimeUtils::GenerateTicksUniqueCode(now) !=
      foundation::TimeUtils::GenerateTicksUniqueCode(startDate)) {
    OnTimePassedAction();
    co_return;
  }
  const std::optional<int64_t> end = co_await TryToGetEndActiveTime(*_yaldaLeaderboardConfig);
  // The configuration's fallback is in Unix seconds, as the server's end is.
  YaldaRemoteDataModel fallback;
  fallback.EndTime = _yaldaLeaderboardConfig->expiry;
  const int64_t finish = end ? *end : fallback.EndTimeTicks();
  // The callback is static and carries no tab, so the timer may fire after the tab is gone.
  co_await foundation::FoundationServices::TimerManager()->SetOnlineTimer(
      _yaldaLeaderboardConfig->timerKey, finish, &YaldaLeaderboardTab::OnTimePassedAction);
  if (engine::Text* caption = timerText.Get()) caption->gameObject().SetActive(true);
}

void YaldaLeaderboardTab::OnTimePassedAction() {
  // Only the flag is cleared; the start date stays until the next start overwrites it.
  PrefManager::SaveBool(YaldaTokenGenerator::IsYaldaEventStartedToken, false);
  engine::Debug::Log("OnTimePassedAction : Yalda");
}

void YaldaLeaderboardTab::SetupTimer() {
  UpdateOnlineTimer(_yaldaLeaderboardConfig->timerKey);
}

}  // namespace live_ops
