#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "home/main_menu/i_menu_scroll_observer.h"
#include "live_ops/leaderboard/banner_rank_gift.h"
#include "live_ops/leaderboard/joinable_leaderboard_tab.h"
#include "live_ops/leaderboard/tournament_config.h"

namespace live_ops {

// The weekly tournament's tab: its count-down to the period's end, the top-three gift banners, a gift box
// on the best rows, and the end of a period with its result popup.
class TournamentLeaderboardTab : public JoinableLeaderboardTab, public home::IMenuScrollObserver {
 public:
  static constexpr const char* LimitMessage = "به مرحله {0} برس تا در مسابقه هفتگی شرکت کنی";
  static constexpr const char* ConfigKey = "TournamentConfig";
  static constexpr const char* ResultPopupKey = "TournamentResultPopup";
  // How long an end of period that the server has not reached yet waits before it asks again.
  static constexpr int64_t kRecheckTicks = 60LL * 10'000'000;

  std::vector<engine::Ref<BannerRankGift>> bannerRankGifts;

  void Init();
  void ShowLimitMessage(int minLevel) override;
  void InitializeTop3Gifts();
  // A tap opens the box and closes every other tooltip; a second tap closes it.
  void OpenGiftBoxInfo(LeaderboardGiftBox* giftBox);
  void OnScroll() override;
  // Each time the weekly sub-tab is shown; not awaited.
  void UpdateUI();
  engine::Task<> CheckState();
  void SetupTimer();
  engine::Task<> SetOnlineTimerOnManager(std::string timerType, int64_t finishTime,
                                         std::function<void()> action);
  // Ends the device's period once the server has ended it: the currency cleared, a zero record, the
  // result popup, the next period's times. A period ends once, whichever of the refresh, the check and
  // the timer asks; an end the server has not reached re-arms the count-down instead.
  engine::Task<> ShowTournamentResult();
  void OnTimePassedAction() { engine::Spawn(this, ShowTournamentResult()); }

  const TournamentConfig& Config() const { return _config; }

 protected:
  std::type_index ControllerType() const override;
  const char* LimitMessageText() const override { return LimitMessage; }
  void OnAfterRankArtApplied(LeaderBoardScoreRow& row, const online::LeaderboardScoreModel& model,
                             engine::GameObject& rowObject) override;
  void OnDestroy() override;

 private:
  engine::Task<> UpdateUIAsync();
  engine::Task<> EndPeriod();
  // The result popup of the period that ended at `period` (its reset), filled as it waits.
  void ShowResultPopup(int64_t period);
  // The next reset to count down to: the server's, else the next Saturday 00:00 of the device's
  // calendar, both on the server clock.
  static int64_t NextFinish(int64_t online, std::optional<int64_t> reset);
  void ArmTimer(int64_t finish);

  TournamentConfig _config;
  bool _ending = false;
  // The period whose result popup this tab has queued.
  int64_t _shownResult = 0;
};

}  // namespace live_ops
