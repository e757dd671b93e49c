#pragma once
#include <string>
#include <utility>
#include <vector>

#include "home/main_menu/menu_type.h"

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// The Home page's shortcut buttons to the Setting and Decoration pages.
void AddHomeShortcuts(engine::GameObject* page);
// The music and sound switches as a row of the Setting page's list.
void AddSoundSwitches(engine::GameObject* list);
// The Decoration page's star count, room name and progress, and its pinned layer of task buttons.
void AddDecorationWidgets(engine::GameObject* page);
// The page's enter animations: each (path under the page, animation key), played in turn the first
// time the page is shown.
void AddPageAnimator(engine::GameObject* page, home::MenuType type,
                     const std::vector<std::pair<std::string, std::string>>& entries);
// "MenuPopupButton", the frame of the Home page's popup shortcuts.
void RegisterHomeWidgetTemplates(engine::Assets& assets);

}  // namespace content
