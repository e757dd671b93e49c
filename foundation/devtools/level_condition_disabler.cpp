#include "foundation/devtools/level_condition_disabler.h"

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"

namespace foundation {

void LevelConditionDisabler::Awake() {
  DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  if (data.PlayerScore() < level) gameObject().SetActive(false);
}

}  // namespace foundation
