#pragma once
#include <string>
#include <vector>

#include "core_game/end_game/yalda_observer.h"
#include "home/shop/shop_purchase_handler.h"

namespace live_ops {

// The seasonal event's preference keys. Every write goes through PrefManager, so they reach the cloud
// copy; nothing in the game clears them (erasing the store at log-out does).
class YaldaTokenGenerator {
 public:
  // The shop and the referral programme pay the event currency only while it holds.
  static constexpr const char* IsYaldaEventStartedToken = home::ShopPurchaseHandler::YaldaStartedKey;
  // The leaderboard record's sub-score, written by the core game's observer at each win.
  static constexpr const char* LastTimeOfBestScore = core_game::YaldaObserver::LastTimeOfBestScoreKey;

  static std::string AuthenticatedToken() { return "Yalda_Authenticated_Token"; }
  // The server-clock ticks at which the event was last started on this device.
  static std::string StartDateToken() { return "Yalda_Start_Date_Token"; }

  static std::vector<std::string> GetAllTokens() { return {StartDateToken()}; }
  static std::vector<std::string> GetOneTimeUseTokens() { return {}; }
  static void ClearAllTokensData();
  static void ClearOneTimeUseTokensData();
};

}  // namespace live_ops
