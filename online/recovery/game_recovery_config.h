#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// The configuration asset "GameRecovery". The four data keys name entries of the cloud copy, which is
// keyed by preference key, so they must be the keys the player data is stored under.
struct GameRecoveryConfig {
  // Preference key of the recovery flag (a bool): a fresh install waiting for its comparison.
  std::string recoveryToken = "RecoveryToken";
  std::string recoveryPageKey = "RecoveryPage";
  std::string coinToken = "PlayerCoin";
  std::string starToken = "PlayerStar";
  // The player's level (score).
  std::string levelToken = "PlayerScore";
  // The active story room, from 0.
  std::string roomToken = "ActiveTaskScenarioRoom";
};
KASHI_JSON_RECORD(GameRecoveryConfig, recoveryToken, recoveryPageKey, coinToken, starToken, levelToken,
                  roomToken)

}  // namespace online
