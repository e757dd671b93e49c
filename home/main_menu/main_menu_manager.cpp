/*
 * Gives each page type a fixed x position and moves the pager's view between those positions.
 * StartMainMenu has to run first, since it fills the position tables and gives the view its
 * callback for the end of a drag. Direct requests and snaps after a drag both end in SetMenuPage,
 * which checks the lock, moves the view, switches the tab buttons and raises OnTabChanged. Work
 * for a view or tab that is gone is skipped.
 */
#include "home/main_menu/main_menu_manager.h"

#include <cmath>
#include <string>

#include "home/main_menu/main_menu_view.h"
#include "home/main_menu/menu_page_btn_view.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace home {

namespace {

std::string PageName(MenuType menuType) {
  return std::to_string(static_cast<int>(menuType));
}

}  // namespace

engine::Task<> MainMenuManager::StartMainMenu() {
  engine::Assets& assets = engine::World::Current().assets();
  _config = assets.Load<MainMenuConfig>(MainMenuConfig::Key);
  MainMenuView* menuView = View();
  if (menuView) {
    menuView->SetMenuPageRange(static_cast<float>(_config->pages.size()) * PageWidth);
    // Weak, so that the callback stored in the view does not keep the manager alive; a drag ending
    // after the manager is gone does nothing.
    std::weak_ptr<MainMenuManager> self = weak_from_this();
    menuView->OnEndDragSnap = [self](float contentX) {
      if (auto manager = self.lock()) manager->ChooseNearestMenuPage(contentX);
    };
  }
  for (size_t i = 0; i < _config->pages.size(); ++i) {
    const MenuPageConfig& page = _config->pages[i];
    const engine::TemplateFn pageTemplate = assets.GetTemplate(page.pageCanvasKey);
    const engine::TemplateFn buttonTemplate = assets.GetTemplate(page.pageTitleBtnKey);
    // The content moves left to show later pages: page 0 sits at 0, page 1 at -1080, page 2 at
    // -2160.
    const float x = -(static_cast<float>(i) * PageWidth);
    // A page type given twice keeps its first place.
    if (_menuPageRangeCollection.emplace(page.menuType, x).second)
      _reversedMenuPageRangeCollection.emplace_back(x, page.menuType);
    // Done for a repeated type too, so the pages after it still sit at their index times the
    // width.
    if ((menuView = View())) menuView->AddMenuPage(pageTemplate, buttonTemplate);
  }
  // Comes after the loop because SetMenuPage finds the page only once its position is recorded.
  SetMenuPage(_config->startMenuType, 0);
  co_return;
}

MainMenuView* MainMenuManager::View() const {
  return view.Get();
}

// Gives null when there is no table, no tab of that type, or the tab's view is gone.
MenuPageBtnView* MainMenuManager::FindButtonView(MenuType menuType) const {
  const MenuPageBtnViewTable* table = menuPageBtnViews.get();
  if (!table) return nullptr;
  for (const auto& [type, buttonView] : *table)
    if (type == menuType) return buttonView.Get();
  return nullptr;
}

void MainMenuManager::SetMenuPage(MenuType menuType, float durationTime) {
  // A request made under the lock is dropped, not kept for when the lock opens.
  if (_hasMenuLock) return;
  auto position = _menuPageRangeCollection.find(menuType);
  if (position == _menuPageRangeCollection.end()) {
    engine::Debug::LogError("MainMenuManager: the menu has no page of type " + PageName(menuType));
    return;
  }
  // Stored before OnTabChanged is raised, so a listener that asks for the current page gets the
  // new one.
  _currentMenuType = menuType;
  MainMenuView* menuView = View();
  if (menuView) menuView->MoveMenuPageRect(position->second, durationTime);

  // May be null; the loop below then switches every tab off and no preview follows.
  MenuPageBtnView* target = FindButtonView(menuType);
  if (const MenuPageBtnViewTable* table = menuPageBtnViews.get()) {
    // A copy: a tab view may be destroyed while its animation starts.
    const MenuPageBtnViewTable views = *table;
    for (const auto& [type, buttonView] : views)
      if (MenuPageBtnView* other = buttonView.Get(); other && other != target)
        engine::Spawn(other, other->SetActive(false, durationTime));
  }
  if (target) engine::Spawn(target, target->SetActive(true, durationTime));
  if (menuView && target) {
    // The function is handed to a task that can outlast the tab, so it looks the tab up at each
    // call and gives 0 once it is gone.
    engine::Ref<MenuPageBtnView> followed = target;
    auto value = [followed] {
      MenuPageBtnView* buttonView = followed.Get();
      return buttonView ? buttonView->GetPageButtonLocalPosX() : 0.f;
    };
    // Follows for twice the page's time, 0.6 s for a move of 0.3 s, so it outlasts the time given
    // to the page and the tabs.
    engine::Spawn(menuView, menuView->MakePreviewFollow(value, 2 * durationTime));
  }
  OnTabChanged.Invoke();
}

// At -700 page 0 is 700 away and page 1, at -1080, is 380 away, so page 1 is chosen. Before
// StartMainMenu has recorded a position this does nothing.
void MainMenuManager::ChooseNearestMenuPage(float currentMenuState) {
  if (_reversedMenuPageRangeCollection.empty()) return;
  auto best = _reversedMenuPageRangeCollection.front();
  float bestDistance = std::abs(currentMenuState - best.first);
  for (const auto& entry : _reversedMenuPageRangeCollection) {
    const float distance = std::abs(currentMenuState - entry.first);
    // Strictly nearer: from exactly halfway the earlier page wins.
    if (distance < bestDistance) {
      best = entry;
      bestDistance = distance;
    }
  }
  SetMenuPage(best.second, 0.3f);
}

// The lock works on two sides: SetMenuPage refuses requests, and the view's scrolling gets the
// opposite state, off while locked.
void MainMenuManager::ChangeMenuTabLockState(bool state) {
  _hasMenuLock = state;
  if (MainMenuView* menuView = View()) menuView->ChangeMenuScrollState(!state);
}

engine::Task<> MainMenuManager::MainMenuFadeIn() {
  if (MainMenuView* menuView = View()) co_await menuView->FadeMainMenu(1, 1);
}

engine::Task<> MainMenuManager::MainMenuFadeOut() {
  if (MainMenuView* menuView = View()) co_await menuView->FadeMainMenu(0, 1);
}

void MainMenuManager::SetNotifOnMenuButton(MenuType menuType, bool state) {
  if (MenuPageBtnView* buttonView = FindButtonView(menuType)) buttonView->SetNotifState(state);
}

void MainMenuManager::InitializePage(MenuType menuType) {
  // The function is tested first because calling an empty std::function throws.
  if (menuType == MenuType::Leaderboard && showGlobalLeaderboard) showGlobalLeaderboard();
}

// This and the next two pass on a drag that began elsewhere, so the pager can follow it through
// its begin, moves and end.
void MainMenuManager::InjectOnBeginDragScrollData(engine::PointerEventData& eventData) {
  if (MainMenuView* menuView = View()) menuView->InjectOnBeginDragInternalDataToScroll(eventData);
}

void MainMenuManager::InjectOnDragScrollData(engine::PointerEventData& eventData) {
  if (MainMenuView* menuView = View()) menuView->InjectOnDragInternalDataToScroll(eventData);
}

void MainMenuManager::InjectOnEndDragScrollData(engine::PointerEventData& eventData) {
  if (MainMenuView* menuView = View()) menuView->InjectOnEndDragInternalDataToScroll(eventData);
}

}  // namespace home
