#include "home/main_menu/main_menu_slide_controller.h"

#include <utility>

#include "home/main_menu/main_menu_manager.h"
#include "home/services/home_services.h"
#include "platform/engine/ui/scroll_rect.h"

namespace home {

void MainMenuSlideController::Awake() {
  if (engine::ScrollRect* scroll = scrollRect.Get())
    scroll->onValueChanged.AddListener([this](engine::Vec2) { SetScrollActive(); });
}

void MainMenuSlideController::SetScrollActive() {
  _isScrolling = true;
  // Only the player's own movement (a drag, or the glide after one) asks for a snap: a page change
  // made by the menu itself already ends on a page, and a second one would announce it again.
  engine::ScrollRect* scroll = scrollRect.Get();
  if (!scroll || scroll->dragging() || scroll->velocity != engine::Vec2{0, 0}) _canCallForFix = true;
}

void MainMenuSlideController::OnPointerDown(engine::PointerEventData&) {
  _isTouching = true;
}

void MainMenuSlideController::OnPointerUp(engine::PointerEventData&) {
  _isTouching = false;
}

void MainMenuSlideController::Update() {
  engine::ScrollRect* scroll = scrollRect.Get();
  // A drag that began on a button inside a page sends its press there, not here: the pager's own
  // drag state says the finger is still down.
  const bool touching = _isTouching || (scroll && scroll->dragging());
  // The pager moves in the input pass (a drag) and in the late pass (its glide, a page's tween), so a
  // move seen here happened since the last look; the flag then starts over for the next frame.
  const bool moved = std::exchange(_isScrolling, false);
  if (moved || !_canCallForFix || touching) return;
  _canCallForFix = false;
  engine::RectTransform* rect = content.Get();
  std::shared_ptr<MainMenuManager> manager = HomeServices::MainMenuManager();
  if (rect && manager) manager->ChooseNearestMenuPage(rect->anchoredPosition.x);
}

}  // namespace home
