/*
 * Turns a tap on a tab into a page change through the menu's manager; other code can call the same
 * path directly with a page type.
 */
#include "home/main_menu/menu_btn_controller.h"

#include "core_game/sound/sound_effects.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/sound/sound_type.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/services/home_services.h"
#include "platform/engine/ui/button.h"

namespace home {

void MenuBtnController::Awake() {
  if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { SelectMenu(menuType); });
}

void MenuBtnController::SelectMenu(MenuType type) {
  // Saved before the page is set and initialized, so the entrance is already stored when the
  // shop's page refreshes.
  if (type == MenuType::Shop) foundation::PrefManager::SaveString(ShopEntranceTypeKey, ShopEntranceType);
  engine::Spawn(this, core_game::SoundEffects::Play(foundation::SoundType::MainMenuBarButton));
  std::shared_ptr<MainMenuManager> manager = HomeServices::MainMenuManager();
  if (!manager) return;
  manager->SetMenuPage(type, 0.3f);
  manager->InitializePage(type);
}

}  // namespace home
