#pragma once
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "home/main_menu/menu_type.h"

namespace home {

// One page of the pager: its content template and its tab button's template.
struct MenuPageConfig {
  MenuType menuType = MenuType::Home;
  std::string pageCanvasKey;
  std::string pageTitleBtnKey;
};
KASHI_JSON_RECORD(MenuPageConfig, menuType, pageCanvasKey, pageTitleBtnKey)

// The pager's pages (configuration asset "MainMenuConfig"), in pager and tab-bar order, and the page
// shown when the menu opens.
struct MainMenuConfig {
  static constexpr const char* Key = "MainMenuConfig";
  MenuType startMenuType = MenuType::Home;
  std::vector<MenuPageConfig> pages;
};
KASHI_JSON_RECORD(MainMenuConfig, startMenuType, pages)

}  // namespace home
