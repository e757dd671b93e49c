/*
 * Runs the weekly tab: the count-down, the gift banners and the end of a tournament period.
 * UpdateUI compares the stored period with the server's, then CheckState either ends it or arms
 * the timer. The refresh, the check and the timer all lead to ShowTournamentResult, which lets one
 * EndPeriod run at a time. A period is identified by its reset time in the preferences store,
 * where separate tokens mark it as ended and its result as closed. Init has to come first, because
 * it loads the configuration that the other methods take their level, ranks and timer key from.
 */
#include "live_ops/leaderboard/tournament_leaderboard_tab.h"

#include <exception>
#include <string>

#include "foundation/clock/time_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/time_utils.h"
#include "home/main_menu/main_menu_scroll_observer.h"
#include "home/services/home_services.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "live_ops/leaderboard/tournament_leaderboard_controller.h"
#include "live_ops/leaderboard/tournament_leaderboard_token_generator.h"
#include "live_ops/leaderboard/tournament_result_popup.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "online/tournament/nakama_tournament_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace live_ops {

namespace {

using Tokens = TournamentLeaderboardTokenGenerator;
using foundation::FoundationServices;
using foundation::PrefManager;

online::NakamaTournamentManager& Tournaments() {
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  if (!gateway || !gateway->TournamentManager) throw std::runtime_error("no game-server gateway");
  return *gateway->TournamentManager;
}

engine::Task<int64_t> OnlineTime() {
  co_return co_await FoundationServices::TimeManager()->GetOnlineEpochTime();
}

// The server's next reset; none when the server does not tell it, or cannot be asked (logged).
engine::Task<std::optional<int64_t>> ResetOrNone(online::LeaderboardConfig config) {
  try {
    co_return co_await Tournaments().GetTournamentResetTime(config);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
  co_return std::nullopt;
}

}  // namespace

std::type_index TournamentLeaderboardTab::ControllerType() const {
  return typeid(TournamentLeaderboardController);
}

void TournamentLeaderboardTab::Init() {
  if (auto observers = home::HomeServices::MainMenuScrollObserver()) observers->Subscribe(this);
  ResetLeaderboard();
  _config = *engine::World::Current().assets().Load<TournamentConfig>(ConfigKey);
  // Set only after the configuration is loaded: the controller waits for this field before it adds
  // rows, and those rows take their gift boxes from `_config`.
  LeaderboardServices::Storage().tournamentLeaderboardTab = this;
  InitializeTop3Gifts();
}

void TournamentLeaderboardTab::OnDestroy() {
  // Undoes the subscription made in Init before the base class cleans up, so the observers are not
  // left with a destroyed tab.
  if (auto observers = home::HomeServices::MainMenuScrollObserver()) observers->Unsubscribe(this);
  JoinableLeaderboardTab::OnDestroy();
}

void TournamentLeaderboardTab::ShowLimitMessage(int minLevel) {
  // A player below the level has no count-down to follow, so its text is hidden; CheckState shows
  // it again.
  if (engine::Text* text = timerText.Get()) text->gameObject().SetActive(false);
  JoinableLeaderboardTab::ShowLimitMessage(minLevel);
}

void TournamentLeaderboardTab::InitializeTop3Gifts() {
  for (const auto& ref : bannerRankGifts) {
    BannerRankGift* banner = ref.Get();
    if (!banner) continue;
    LeaderboardGiftBox* box = banner->giftBox.Get();
    // Looks the banner's rank up directly, without the fallback to entry 4, so a rank missing from
    // the configuration throws std::out_of_range here.
    if (box) box->Initialize(_config.GetRewardPerRank(banner->rank).rewardPerRank);
    if (engine::Button* button = banner->openGiftButton.Get()) {
      // Cleared first so that a repeated call leaves one listener. With two, a single tap would
      // open the box and close it again at once.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([self = engine::Ref<TournamentLeaderboardTab>(this),
                                   target = engine::Ref<LeaderboardGiftBox>(box)] {
        if (TournamentLeaderboardTab* tab = self.Get()) tab->OpenGiftBoxInfo(target.Get());
      });
    }
  }
}

void TournamentLeaderboardTab::OpenGiftBoxInfo(LeaderboardGiftBox* giftBox) {
  if (!giftBox) return;
  // Held as a reference and looked up again after the notification, because other observers run in
  // between and the box may be gone by then.
  engine::Ref<LeaderboardGiftBox> box(giftBox);
  // Read before the notification, which also reaches this tab's OnScroll and hides the banner
  // boxes. Read afterwards it would be false even for an open box, and a second tap would reopen
  // it.
  const bool wasShown = giftBox->gameObject().activeSelf();
  if (auto observers = home::HomeServices::MainMenuScrollObserver()) observers->NotifyScrollObservers();
  if (!wasShown)
    if (LeaderboardGiftBox* again = box.Get()) again->gameObject().SetActive(true);
}

void TournamentLeaderboardTab::OnScroll() {
  for (const auto& ref : bannerRankGifts)
    if (BannerRankGift* banner = ref.Get())
      if (LeaderboardGiftBox* box = banner->giftBox.Get()) box->gameObject().SetActive(false);
}

void TournamentLeaderboardTab::OnAfterRankArtApplied(LeaderBoardScoreRow& row,
                                                     const online::LeaderboardScoreModel&,
                                                     engine::GameObject&) {
  // The rank is one above the count so far: a count of 0 gives rank 1 and its gift box.
  _config.ApplyRankGiftBox(row, ScoreCount() + 1, loadedTextures);
}

void TournamentLeaderboardTab::UpdateUI() {
  engine::Spawn(this, UpdateUIAsync());
}

engine::Task<> TournamentLeaderboardTab::UpdateUIAsync() {
  // Below the required level nothing is asked of the server and no period is started, so the
  // stored tokens stay as they are.
  if (FoundationServices::DataManager()->PlayerScore() < _config.minLevel) co_return;
  bool failed = false;
  try {
    const bool started = PrefManager::LoadBool(Tokens::IsTournamentStartedToken, false);
    const int64_t online = co_await OnlineTime();
    const std::optional<int64_t> reset = co_await Tournaments().GetTournamentResetTime(_config);
    // An unknown reset counts as a failure, because both starting a period and the comparison
    // below need it.
    if (!reset) {
      failed = true;
    } else {
      // A result popup the game was closed on comes back; its reward is still paid once.
      const int64_t ended = PrefManager::LoadLong(Tokens::EndedPeriodToken, 0);
      // No popup is due when no period has ended (0), when this tab has already queued it, or when
      // its result was closed. `_shownResult` is 0 in a new tab, which is what lets an unclosed
      // result return after a restart.
      if (ended != 0 && ended != _shownResult &&
          ended != PrefManager::LoadLong(Tokens::ClosedResultPeriodToken, 0))
        ShowResultPopup(ended);
      if (!started) {
        TournamentLeaderboardController::StartPeriod(online, reset);
      } else if (online - PrefManager::LoadLong(Tokens::LastFinishTimeToken, 0) > 0) {
        // Stored 100 against the server's 200 means the device's period is over and its result is
        // due. Stored 200 against 100 means the stored time was too late, as a guessed Saturday
        // can be, so it is corrected and the period goes on.
        const int64_t stored = PrefManager::LoadLong(Tokens::NextResetTimeToken, 0);
        if (*reset > stored)
          engine::Spawn(this, ShowTournamentResult());
        else if (*reset < stored)
          PrefManager::SaveLong(Tokens::NextResetTimeToken, *reset);
      }
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    failed = true;
  }
  if (failed) {
    // The panel may be closed; the retry state shows on it.
    ShowLoading();
    ShowRetry();
    co_return;
  }
  // Spawned rather than awaited, so SetupTimer does not wait for the check's server calls.
  engine::Spawn(this, CheckState());
  SetupTimer();
}

engine::Task<> TournamentLeaderboardTab::CheckState() {
  const int64_t online = co_await OnlineTime();
  // The device's period is over once the server clock has reached the reset it was started with; never
  // a test of days, which would end a weekly period every day.
  const int64_t stored = PrefManager::LoadLong(Tokens::NextResetTimeToken, 0);
  // A stored reset of 0 means that none is known; without that test any clock value would count as
  // past it.
  if (PrefManager::LoadBool(Tokens::IsTournamentStartedToken, false) && stored != 0 && online >= stored) {
    engine::Spawn(this, ShowTournamentResult());
    co_return;
  }
  const std::optional<int64_t> reset = co_await ResetOrNone(_config);
  // Without a server reset this counts down to a guessed Saturday. That is enough for display, as
  // EndPeriod asks for the reset again before it ends anything.
  ArmTimer(NextFinish(online, reset));
  if (engine::Text* text = timerText.Get()) text->gameObject().SetActive(true);
}

void TournamentLeaderboardTab::SetupTimer() {
  UpdateOnlineTimer(_config.timerKey);
}

engine::Task<> TournamentLeaderboardTab::SetOnlineTimerOnManager(std::string timerType, int64_t finishTime,
                                                                 std::function<void()> action) {
  co_await FoundationServices::TimerManager()->SetOnlineTimer(std::move(timerType), finishTime,
                                                              std::move(action));
}

void TournamentLeaderboardTab::ArmTimer(int64_t finish) {
  // The timer can outlast the tab, so the callback holds a reference and does nothing once the tab
  // is gone.
  engine::Spawn(this, SetOnlineTimerOnManager(_config.timerKey, finish,
                                              [self = engine::Ref<TournamentLeaderboardTab>(this)] {
                                                if (TournamentLeaderboardTab* tab = self.Get())
                                                  tab->OnTimePassedAction();
                                              }));
}

int64_t TournamentLeaderboardTab::NextFinish(int64_t online, std::optional<int64_t> reset) {
  if (reset) return *reset;
  const foundation::DateTime local = foundation::DateTime::LocalOf(foundation::TimeManager::DeviceUtcTicks());
  // The device supplies just the distance to Saturday. Added to the server time it stays on the
  // server clock: with 36 hours left, the finish is `online` plus 36 hours in ticks.
  return online + foundation::TimeUtils::GetTimeUntilNextSaturday(local).ticks;
}

engine::Task<> TournamentLeaderboardTab::ShowTournamentResult() {
  // The refresh, the check and the timer may all ask at once: one end runs at a time.
  if (_ending) co_return;
  // Raised before the first await, so a request that arrives while EndPeriod waits for the server
  // finds it set.
  _ending = true;
  try {
    co_await EndPeriod();
  } catch (const std::exception& e) {
    engine::Debug::Log(e.what());
    ShowRetry();
  }
  // Also reached after the catch above, so a failed end does not block the retry.
  _ending = false;
}

engine::Task<> TournamentLeaderboardTab::EndPeriod() {
  // Kept in a local because NextResetTimeToken is overwritten below, while the ended mark and the
  // popup still need the old value.
  const int64_t period = PrefManager::LoadLong(Tokens::NextResetTimeToken, 0);
  // Zero means there is no known period to end; an equal ended token means this one's end has been
  // recorded already.
  if (period == 0 || PrefManager::LoadLong(Tokens::EndedPeriodToken, 0) == period) co_return;
  const int64_t online = co_await OnlineTime();
  const std::optional<int64_t> reset = co_await ResetOrNone(_config);
  // Only a period the server has ended: its reset reached on the server clock, or the server's reset
  // moved past it. A count-down to a guessed Saturday, or an early check, waits again instead.
  if (online < period && !(reset && *reset > period)) {
    // For a period of 1000 at server time 900, a reset of 1000 arms the timer for 1000. With no
    // reset, or one the clock has passed, it asks again after kRecheckTicks.
    ArmTimer(reset && *reset > online ? *reset : online + kRecheckTicks);
    co_return;
  }
  // A reset that is not ahead of the clock cannot start a new count-down. At server time 1000 a
  // reset of 1600 is used, while one of 1000 gives way to the next Saturday.
  const int64_t next = reset && *reset > online ? *reset : NextFinish(online, std::nullopt);
  {
    // One commit: the period's end recorded (so no second trigger ends it again), its currency gone, and
    // the next period's times.
    PrefManager::Transaction end;
    PrefManager::SaveLong(Tokens::EndedPeriodToken, period);
    PrefManager::DeleteData(Tokens::TournamentCurrencyToken);
    FoundationServices::DataManager()->SetTournamentCurrency(0);
    PrefManager::SaveLong(Tokens::StartTimeToken, online);
    PrefManager::SaveBool(Tokens::IsTournamentStartedToken, true);
    PrefManager::SaveLong(Tokens::NextResetTimeToken, next);
    // Taken from the server clock, as CanSubmitScore and UpdateUIAsync compare resets only once
    // that clock has moved past this value.
    PrefManager::SaveLong(Tokens::LastFinishTimeToken, online);
  }
  const std::string zero =
      foundation::JsonSerializationUtility::Serialize(TournamentLeaderboardController::PlayerModel(0));
  // Written after the commit, so a failed write is logged but neither reopens the period nor holds
  // back the popup.
  try {
    co_await Tournaments().WriteInTournamentRecordsRPC(_config, 0, zero);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Error writing tournament record: ") + e.what());
  }
  ShowResultPopup(period);
}

void TournamentLeaderboardTab::ShowResultPopup(int64_t period) {
  // Set before the popup is requested, so the next refresh of this tab does not queue the same
  // result again.
  _shownResult = period;
  auto* popup = FoundationServices::PopupManager()->ShowPopup<TournamentResultPopup>(ResultPopupKey);
  if (!popup) throw std::runtime_error("the result popup's template has no TournamentResultPopup");
  // Spawned on the popup, not on the tab, which ties the filling of the rows to the popup that
  // shows them.
  engine::Spawn(popup, popup->Init(_config, period));
}

}  // namespace live_ops
