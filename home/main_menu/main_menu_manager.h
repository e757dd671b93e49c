#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/utils/notification.h"
#include "home/main_menu/main_menu_config.h"
#include "home/main_menu/menu_page_btn_view_table.h"
#include "home/main_menu/menu_type.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class PointerEventData;
}

namespace home {

class MainMenuView;
class MenuPageBtnView;

// The main menu's pager: which page shows, the menu lock, the whole-menu fades and the tab dots. Made
// by MainMenuContainer with each main-menu scene, which gives it the scene's view and tab buttons.
class MainMenuManager : public std::enable_shared_from_this<MainMenuManager> {
 public:
  MainMenuManager() = default;
  MainMenuManager(const MainMenuManager&) = delete;
  MainMenuManager& operator=(const MainMenuManager&) = delete;

  // Raised after every page change that the lock let through, also for the page already shown.
  foundation::Notification OnTabChanged;
  // What refreshes the leaderboard page on a tap of its tab; none until the leaderboard exists.
  std::function<void()> showGlobalLeaderboard;

  // Where the pager and its tab buttons are: the scene's view, and the tab views in the order they
  // registered (each page type once).
  engine::Ref<MainMenuView> view;
  std::shared_ptr<MenuPageBtnViewTable> menuPageBtnViews;

  engine::Task<> StartMainMenu();
  // 0 s: at once.
  void SetMenuPage(MenuType menuType, float durationTime);
  void ChooseNearestMenuPage(float currentMenuState);
  void ChangeMenuTabLockState(bool state);
  bool HasMenuLock() const { return _hasMenuLock; }
  MenuType GetCurrentMenuType() const { return _currentMenuType; }
  engine::Task<> MainMenuFadeIn();
  engine::Task<> MainMenuFadeOut();
  void SetNotifOnMenuButton(MenuType menuType, bool state);
  void InitializePage(MenuType menuType);
  void InjectOnBeginDragScrollData(engine::PointerEventData& eventData);
  void InjectOnDragScrollData(engine::PointerEventData& eventData);
  void InjectOnEndDragScrollData(engine::PointerEventData& eventData);

  // The page positions, in page order.
  const std::vector<std::pair<float, MenuType>>& PagePositions() const {
    return _reversedMenuPageRangeCollection;
  }

  static constexpr float PageWidth = 1080;

 private:
  MenuPageBtnView* FindButtonView(MenuType menuType) const;
  MainMenuView* View() const;

  std::shared_ptr<const MainMenuConfig> _config;
  std::map<MenuType, float> _menuPageRangeCollection;
  std::vector<std::pair<float, MenuType>> _reversedMenuPageRangeCollection;
  MenuType _currentMenuType = MenuType::Home;
  bool _hasMenuLock = false;
};

}  // namespace home
