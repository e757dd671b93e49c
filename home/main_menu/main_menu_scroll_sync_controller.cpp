/*
 * Watches a drag on the inner list and, once it has gone far enough sideways, begins it on both
 * the list's scroll and the pager. From then on drag events go to both, while a task repeats the
 * latest data to the pager each frame. The end of the drag closes both and stops the task.
 */
#include "home/main_menu/main_menu_scroll_sync_controller.h"

#include <cmath>

#include "home/main_menu/main_menu_scroll_observer.h"
#include "home/main_menu/main_menu_view.h"
#include "home/services/home_services.h"
#include "platform/engine/ui/scroll_rect.h"

namespace home {

namespace {

MainMenuView* Pager() {
  return HomeServices::MainMenuView().Get();
}

}  // namespace

// Carries over these four fields alone; the copy outlives the event handler, so the frame task can
// read it later.
engine::PointerEventData MainMenuScrollSyncController::Copy(const engine::PointerEventData& eventData) {
  engine::PointerEventData copy;
  copy.position = eventData.position;
  copy.delta = eventData.delta;
  copy.button = eventData.button;
  copy.pointerId = eventData.pointerId;
  return copy;
}

void MainMenuScrollSyncController::OnBeginDrag(engine::PointerEventData& eventData) {
  // Told at every drag start, before the direction is known, so a vertical drag counts too.
  if (auto observers = HomeServices::MainMenuScrollObserver()) observers->NotifyScrollObservers();
  _pointerData = Copy(eventData);
  _dragStartPosition = eventData.position;
  _isDragging = false;
  _shouldStartSync = false;
}

void MainMenuScrollSyncController::OnDrag(engine::PointerEventData& eventData) {
  _pointerData = Copy(eventData);
  // Measured from the start, so slow movement adds up. With a cap of 5 and a start at x 100, 105
  // is not enough, but 106 or 94 is.
  if (!_shouldStartSync && std::abs(eventData.position.x - _dragStartPosition.x) > horizentalCap) {
    _isDragging = true;
    _shouldStartSync = true;
    // Both receive the begin before the first drag, which follows below from this same event.
    if (engine::ScrollRect* source = sourceScroll.Get()) source->OnBeginDrag(_pointerData);
    if (MainMenuView* pager = Pager()) pager->InjectOnBeginDragInternalDataToScroll(_pointerData);
    _forwarder = engine::Spawn(this, ForwardEveryFrame());
  }
  if (!_isDragging) return;
  if (engine::ScrollRect* source = sourceScroll.Get()) source->OnDrag(_pointerData);
  if (MainMenuView* pager = Pager()) pager->InjectOnDragInternalDataToScroll(_pointerData);
}

// Keeps the pager under the finger in frames without a drag event.
engine::Task<> MainMenuScrollSyncController::ForwardEveryFrame() {
  while (_isDragging) {
    co_await engine::NextFrame();
    // Checked again because the drag may have ended during the wait, and the pager must get no
    // move after its end.
    if (!_isDragging) break;
    if (MainMenuView* pager = Pager()) pager->InjectOnDragInternalDataToScroll(_pointerData);
  }
}

void MainMenuScrollSyncController::OnEndDrag(engine::PointerEventData& eventData) {
  if (_isDragging) {
    // Cleared before the calls below, so the frame task sees the drag as over even before it is
    // cancelled.
    _isDragging = false;
    if (engine::ScrollRect* source = sourceScroll.Get()) source->OnEndDrag(_pointerData);
    if (MainMenuView* pager = Pager()) pager->InjectOnEndDragInternalDataToScroll(eventData);
    _forwarder.Cancel();
  }
  _shouldStartSync = false;
}

}  // namespace home
