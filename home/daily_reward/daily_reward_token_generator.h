#pragma once
#include <string>
#include <vector>

namespace home {

// The calendar's preference keys: the server-clock ticks at which the last day was offered, and how
// many days of the cycle have been offered (the index of the next one).
class DailyRewardTokenGenerator {
 public:
  static constexpr const char* StartDateToken = "Daily_Reward_Start_Date_Token";
  static constexpr const char* SequenceDayCountToken = "Daily_Reward_Sequence_Day_Count_Token";

  static std::vector<std::string> GetAllTokens() { return {StartDateToken, SequenceDayCountToken}; }
  static void ClearAllTokensData();
};

}  // namespace home
