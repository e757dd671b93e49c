#pragma once
#include <string>
#include <vector>

namespace live_ops {

// The shop race's preference keys.
class ShopRaceTokenGenerator {
 public:
  // Start of the local-clock day on which the current race was started.
  static std::string InnerStartToken() { return "Race_Inner_Start_Token"; }
  // The current race's bots have been made.
  static std::string InnerStartGenerationToken() { return "Race_Inner_Start_Generation_Token"; }
  // PlayerScore at the race's start; 0 or less counts as not recorded.
  static std::string GetCachedPayerScoreToken() { return "Race_Cached_Payer_Score_Token"; }
  static std::string GetLastPayerScoreProgressToken() { return "Race_Last_Payer_Score_Progress_Token"; }
  static std::string GetLastPayerScorePopupProgressToken() {
    return "Race_Last_Payer_Score_Popup_Progress_Token";
  }
  static std::string GetRaceDataModelToken() { return "Race_Data_Model_Token"; }
  // When the button first showed the player's newest progress: the player's time in a tie.
  static std::string GetPlayerLastProgressTimeToken() { return "Race_Last_Payer_Progress_Time_Token"; }

  static std::vector<std::string> GetAllTokens() {
    return {InnerStartToken(),
            InnerStartGenerationToken(),
            GetCachedPayerScoreToken(),
            GetLastPayerScoreProgressToken(),
            GetLastPayerScorePopupProgressToken(),
            GetRaceDataModelToken(),
            GetPlayerLastProgressTimeToken()};
  }
  // Deletes all seven in one commit.
  static void ClearAllTokenData();
};

}  // namespace live_ops
