#pragma once
#include "home/core_changes/player_recent_core_changed_data.h"

namespace home {

// Keeps the pending level gains in the preferences store, so that they outlive the process: a game
// killed on the win popup has already raised PlayerScore, and the stars, coins and lucky-plant points
// of that win must still reach the home screen, once.
//
// The record is one string value, so it is written whole or not at all. Crediting touches three keys
// (the record, PlayerStar and PlayerCoin), each its own write; it first records the totals it is about
// to set, then sets them, then clears the record. A credit cut short is finished from those totals the
// next time the record is touched, and setting a total twice gives the same result, so nothing is
// credited twice and nothing is lost.
class PlayerRecentCoreChangedDataStore {
 public:
  static constexpr const char* Key = "PlayerRecentCoreChangedData";

  // The pending gains as last saved; nothing pending when none were saved, and nothing either while a
  // credit is unfinished (those gains are already on their way to the player data).
  static PlayerRecentCoreChangedData Load();
  // Saves `gains` (finishing an interrupted credit first).
  static void Save(const PlayerRecentCoreChangedData& gains);
  // The home screen's credit: PlayerStar += Star, PlayerCoin += Coin; then `gains` and the stored
  // record hold nothing pending. Lucky-plant points were credited at the win; they are only cleared.
  static void Credit(PlayerRecentCoreChangedData& gains);
  // Finishes a credit that was cut short; nothing otherwise.
  static void ResumeInterruptedCredit();
};

}  // namespace home
