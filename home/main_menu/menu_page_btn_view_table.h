#pragma once
#include <utility>
#include <vector>

#include "home/main_menu/menu_type.h"
#include "platform/engine/object.h"

namespace home {

class MenuPageBtnView;

// The tab buttons by page type, in the order they registered (each page type once).
using MenuPageBtnViewTable = std::vector<std::pair<MenuType, engine::Ref<MenuPageBtnView>>>;

}  // namespace home
