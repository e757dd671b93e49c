/*
 * Compares progress with the threshold once, in Awake, after initializing the player data; a score
 * equal to the level stays visible.
 */
#include "foundation/devtools/level_condition_disabler.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"

namespace foundation {

void LevelConditionDisabler::Awake() {
  DataManager& data = *FoundationServices::DataManager();
  data.Initialize();
  if (data.PlayerScore() < level) gameObject().SetActive(false);
}

}  // namespace foundation
