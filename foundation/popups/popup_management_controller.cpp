#include "foundation/popups/popup_management_controller.h"

#include "app/composition/main_container.h"
#include "foundation/popups/popup_manager.h"
#include "home/scenario/game_scenario_manager.h"

namespace foundation {

void PopupManagementController::Awake() {
  // Reads the field each time: a restart replaces the scenario manager.
  MainContainer::PopupManager()->AddShowCondition(ScenarioConditionName, [] {
    const auto& scenarios = MainContainer::GameScenarioManager();
    return scenarios && scenarios->IsPlayingScenario();
  });
}

void PopupManagementController::Update() {
  MainContainer::PopupManager()->CheckPopupShowState();
}

}  // namespace foundation
