/*
 * Turns a tap on a shortcut button into a page change, with a small swell as feedback. Press,
 * enter and exit keep a flag that tells whether the pointer is on the button; release reads and
 * clears it. The page turns only after the button has scaled back, and subclasses choose which
 * page through GoToPage.
 */
#include "home/widgets/home_menu_shortcut_handlers.h"

#include "home/main_menu/main_menu_manager.h"
#include "home/services/home_services.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"

namespace home {
namespace {

constexpr float kScaleSeconds = 0.1f;

void TurnTo(MenuType page) {
  if (auto& menu = HomeServices::MainMenuManager()) menu->SetMenuPage(page, 0.3f);
}

}  // namespace

void HomeMenuShortcutHandler::OnPointerDown(engine::PointerEventData&) {
  _isInsideButton = true;
  engine::DOScale(&transform(), engine::Vec3{1.05f, 1.05f, 1}, kScaleSeconds);
}

void HomeMenuShortcutHandler::OnPointerEnter(engine::PointerEventData&) {
  _isInsideButton = true;
}

void HomeMenuShortcutHandler::OnPointerExit(engine::PointerEventData&) {
  _isInsideButton = false;
}

void HomeMenuShortcutHandler::OnPointerUp(engine::PointerEventData& eventData) {
  // Stops a swell still running, so that it does not work against the shrink.
  engine::DOTween::Kill(engine::Ref<engine::Object>(&transform()));
  engine::Tween back = engine::DOScale(&transform(), engine::Vec3{1, 1, 1}, kScaleSeconds);
  if (_isInsideButton && !eventData.IsPointerMoving()) {
    // The button may be destroyed before the tween completes.
    engine::Ref<HomeMenuShortcutHandler> self(this);
    back.OnComplete([self] {
      if (HomeMenuShortcutHandler* me = self.Get()) me->GoToPage();
    });
  }
  _isInsideButton = false;
}

void HomeMenuSettingHandler::GoToSettingPopup() {
  TurnTo(MenuType::Setting);
}

void HomeMenuStoryButtonHandler::Awake() {
  if (engine::Button* b = storyButton.Get()) b->onClick.AddListener([this] { GoToStoryTab(); });
}

void HomeMenuStoryButtonHandler::GoToStoryTab() {
  TurnTo(MenuType::Decoration);
}

}  // namespace home
