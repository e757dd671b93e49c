#pragma once
#include <array>

#include "foundation/player_data/data_manager.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace live_ops {

// The device's side of the weekly tournament in the preferences store.
class TournamentLeaderboardTokenGenerator {
 public:
  // Online time at which this device started its current period.
  static constexpr const char* StartTimeToken = "Tournament_Leaderboard_StartTime_Token";
  // Online time at which the device last showed a period's results.
  static constexpr const char* LastFinishTimeToken = "Tournament_Leaderboard_Last_FinishTime_Token";
  static constexpr const char* IsTournamentStartedToken = "Is_Tournament_Started_Token";
  // The current period's currency, through DataManager::TournamentCurrency.
  static constexpr const char* TournamentCurrencyToken = foundation::DataManager::TournamentCurrencyKey;
  // The server's next reset as known at the start of the period: the period's name on this device.
  static constexpr const char* NextResetTimeToken = "Next_Reset_Time_Token";

  // So that a period ends and pays once, whatever asks: the last period (its reset) whose end ran, and
  // the last whose result popup was closed, its reward with it.
  static constexpr const char* EndedPeriodToken = "Tournament_Ended_Period_Token";
  static constexpr const char* ClosedResultPeriodToken = "Tournament_Closed_Result_Period_Token";

  static std::array<const char*, 5> GetAllTokens() {
    return {StartTimeToken, LastFinishTimeToken, IsTournamentStartedToken, TournamentCurrencyToken,
            NextResetTimeToken};
  }
  // Not flushed.
  static void ClearAllTokensData() {
    for (const char* key : GetAllTokens()) engine::World::Current().prefs().DeleteKey(key);
  }
};

}  // namespace live_ops
