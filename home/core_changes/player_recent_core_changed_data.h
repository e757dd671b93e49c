#pragma once
#include "core_game/level_modes/player_recent_core_changed_data.h"

namespace home {

// The level gains waiting for the home screen to play them back: written by the core game, which lies
// below the home screen and so owns the record.
using PlayerRecentCoreChangedData = core_game::PlayerRecentCoreChangedData;

}  // namespace home
