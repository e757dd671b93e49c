#include "content/scenes/main_menu_scene.h"

#include "app/composition/main_menu_container.h"
#include "content/scenes/main_menu_play_panel.h"
#include "content/ui/ui_kit.h"
#include "foundation/effects/visual_effect_player.h"
#include "foundation/hearts/heart_view.h"
#include "foundation/startup/camera_handler.h"
#include "home/main_menu/main_menu_view.h"
#include "online/phone_auth/phone_authenticate_button.h"
#include "online/phone_auth/setting_tab_info_updater.h"
#include "online/recovery/game_recovery_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace content {

using namespace engine;

void BuildMainMenuScene(Scene&) {
  // Created first: the scene's other components read or fill its fields when they are created.
  auto* container = GameObject::Create("MainMenuContainer")->AddComponent<foundation::MainMenuContainer>();
  // After the container, whose recovery manager it starts.
  GameObject::Create("GameRecoveryController")->AddComponent<online::GameRecoveryController>();
  GameObject::Create("Main Camera")->AddComponent<foundation::CameraHandler>();

  GameObject* canvas = GameObject::Create("MainMenuCanvas");
  ui::MakeScreenCanvas(*canvas, 0);
  ui::Fill("Background", canvas)->AddComponent<Image>()->color = Color::Hex(0xF6E7C8);
  auto* view = ui::Fill("MainMenuView", canvas)->AddComponent<home::MainMenuView>();
  container->_mainMenuView = view;

  GameObject* panel = ui::Child("PlayPanel", &view->gameObject(), {0, 0}, {900, 1200});
  auto* play = panel->AddComponent<MainMenuPlayPanel>();
  play->levelText =
      ui::AddText(ui::Child("Level", panel, {0, 380}, {800, 140}), "", 80, ui::kTitleColor, "bold");
  play->starText = ui::AddText(ui::Child("Stars", panel, {0, 200}, {800, 100}), "", 56, ui::kBodyColor);
  play->coinText = ui::AddText(ui::Child("Coins", panel, {0, 90}, {800, 100}), "", 56, ui::kBodyColor);
  play->playButton = ui::AddButton("PlayButton", panel, {0, -200}, {560, 180}, "بازی").button;

  // The account button, top left, in a settings area of its own until the settings tab exists.
  GameObject* settings = ui::Child("SettingsArea", &view->gameObject(), {-300, 820}, {420, 140});
  ui::LabelledButton account =
      ui::AddButton("PhoneAuthenticateButton", settings, {0, 0}, {420, 140}, "", true);
  auto* accountButton = account.button->gameObject().AddComponent<online::PhoneAuthenticateButton>();
  accountButton->button = account.button;
  accountButton->buttonTitle = account.label;
  accountButton->activeSprite = ui::TrySprite("ui/button");
  accountButton->deActiveSprite = ui::TrySprite("ui/panel");
  accountButton->Initialize(settings->AddComponent<online::SettingTabInfoUpdater>());

  // The heart widget, top right, published for the hearts as the menu's sub-container does.
  GameObject* hearts = Instantiate("HeartView", &view->gameObject());
  RectTransform& t = hearts->transform();
  t.anchorMin = t.anchorMax = t.pivot = {1, 1};
  t.anchoredPosition = {-40, -60};
  foundation::MainMenuContainer::HeartView() = hearts->GetComponent<foundation::HeartView>();

  // Last in the canvas, so effects played here (the reward confetti) draw over the menu.
  container->_visualEffectPlayer =
      ui::Child("VisualEffectPlayer", canvas, {0, 0}, {0, 0})->AddComponent<foundation::VisualEffectPlayer>();
}

}  // namespace content
