/*
 * Names the win streak's stored keys and groups them by lifetime, so that a finished run can be
 * cleared without losing the start date and the won-run count.
 */
#pragma once
#include <string>
#include <vector>

namespace live_ops {

// The win streak's preference keys: the current run's (one-time) and the counting period's.
class WinStreakTokenGenerator {
 public:
  static std::string InnerStartToken() { return "WinStreak_Inner_Start_Token"; }
  static std::string StartDateToken() { return "WinStreak_Start_Date_Token"; }
  static std::string SequenceWinCountToken() { return "WinStreak_Sequence_Win_Count_Token"; }
  // The stored text differs from the function's name; changing it would cut the game off from
  // counts already saved on devices.
  static std::string WinChanceCountToken() { return "WinStreak_Max_Win_Count_Token"; }
  static std::string RemainingUsersCountToken() { return "WinStreak_Remaining_Users_Count_Token"; }

  static std::vector<std::string> GetOneTimeUseTokens() {
    return {InnerStartToken(), SequenceWinCountToken(), RemainingUsersCountToken()};
  }
  // A new key belongs here, and in the one-time list too if it ends with a run.
  static std::vector<std::string> GetAllTokens() {
    return {InnerStartToken(), StartDateToken(), SequenceWinCountToken(), WinChanceCountToken(),
            RemainingUsersCountToken()};
  }
  static void ClearOneTimeUseTokensData();
  static void ClearAllTokensData();
};

}  // namespace live_ops
