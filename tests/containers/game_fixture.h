#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/composition/main_container.h"
#include "foundation/popups/animations/ui_animation_handler.h"
#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "platform/engine/assets.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"

namespace containers_test {

using namespace engine;
using foundation::MainContainer;

// A world with the boot scene's popup display (previewer and pump) and nothing else. The containers
// belong to the harness's world and go with it.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::UIAnimationHandler::ResetForTests();
    h.world().scenes().Register("Boot", 0, [](Scene&) {
      GameObject* display = GameObject::Create("PopupDisplay");
      display->AddComponent<foundation::PopupPreviewer>();
      display->AddComponent<foundation::PopupManagementController>();
    });
    h.world().scenes().LoadScene("Boot");
  }

  foundation::PopupManager& popups() { return *MainContainer::PopupManager(); }

  // A popup template: a root with the controller and a panel that the animations move.
  void RegisterPopup(const std::string& key, std::string enter = "", std::string exit = "") {
    h.world().assets().RegisterTemplate(key, [enter, exit](GameObject& root) {
      auto* controller = root.AddComponent<foundation::BasePopupController>();
      controller->rectTransform = &GameObject::Create("Panel", &root)->transform();
      controller->enterAnimationKey = enter;
      controller->exitAnimationKey = exit;
    });
  }

  static RectTransform& PanelOf(GameObject* popup) { return *popup->transform().Find("Panel"); }
  static foundation::BasePopupController* ControllerOf(GameObject* popup) {
    return popup->GetComponent<foundation::BasePopupController>();
  }

  testkit::Harness h;
};

}  // namespace containers_test
