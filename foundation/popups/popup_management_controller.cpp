/*
 * Adds a scenario condition to the popup manager when created, then asks the manager every frame
 * to show the next popup if it may. The scenario test is a static callback read at each check, so
 * it can be set before or after Awake.
 */
#include "foundation/popups/popup_management_controller.h"

#include <utility>

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"

namespace foundation {
namespace {
std::function<bool()>& ScenarioPlaying() {
  static std::function<bool()> playing;
  return playing;
}
}  // namespace

void PopupManagementController::SetScenarioPlaying(std::function<bool()> playing) {
  ScenarioPlaying() = std::move(playing);
}

void PopupManagementController::Awake() {
  // Asks each time: a restart replaces the scenario manager.
  FoundationServices::PopupManager()->AddShowCondition(ScenarioConditionName, [] {
    const auto& playing = ScenarioPlaying();
    return playing && playing();
  });
}

void PopupManagementController::Update() {
  FoundationServices::PopupManager()->CheckPopupShowState();
}

}  // namespace foundation
