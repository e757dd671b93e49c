#pragma once
#include <string>
#include <vector>

#include "online/kpi/player_kpi_type.h"
#include "platform/engine/task.h"

namespace home {

// What the home play button and the need-more-stars popup share on the way into the main level mode.
class CoreGameEntry {
 public:
  // The one main level mode of the run, registered on first use.
  static void InitializeMainLevelGenerator();
  // ... and made the mode of the level being started.
  static void UseMainLevelGenerator();
  // Whether the main level list still has the player's next level.
  static bool HasLevelLeft();
  static bool CanPlay();
  // The core game, unless the game server demands a restore of the cloud copy, which then runs
  // instead; a failed check still loads the level. True once the switch to the level has begun: the
  // menu is then on its way out, and a second press must not start another switch.
  static engine::Task<bool> TryToLoadCoreGame();
  // A Firebase event with the player figures of the given groups, sent without waiting.
  static void SendFirebaseEvent(const std::string& name, const std::vector<online::PlayerKpiType>& groups);
};

}  // namespace home
