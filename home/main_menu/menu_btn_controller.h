#pragma once
#include "home/main_menu/menu_type.h"
#include "platform/engine/game_object.h"

namespace engine {
class Button;
}

namespace home {

// A tab's tap: its page, with the tab sound, the shop's note of where the player came from, and the
// page's refresh; the sound, the note and the refresh also while the menu is locked.
class MenuBtnController : public engine::Component {
 public:
  static constexpr const char* ShopEntranceTypeKey = "Shop_Entrnace_Type";
  static constexpr const char* ShopEntranceType = "ShopBtn";

  MenuType menuType = MenuType::Home;
  engine::Ref<engine::Button> button;

  void SelectMenu(MenuType type);

 protected:
  void Awake() override;
};

}  // namespace home
