#include "content/scenes/main_menu_scene.h"

#include "content/ui/ui_kit.h"
#include "foundation/containers/main_menu_container.h"
#include "home/main_menu/main_menu_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"

namespace content {

using namespace engine;

void BuildMainMenuScene(Scene&) {
  // Created first: the scene's other components read or fill its fields when they are created.
  auto* container = GameObject::Create("MainMenuContainer")->AddComponent<foundation::MainMenuContainer>();

  GameObject* canvas = GameObject::Create("MainMenuCanvas");
  ui::MakeScreenCanvas(*canvas, 0);
  ui::Fill("Background", canvas)->AddComponent<Image>()->color = Color::Hex(0xF6E7C8);
  auto* view = ui::Fill("MainMenuView", canvas)->AddComponent<home::MainMenuView>();
  container->_mainMenuView = view;
}

}  // namespace content
