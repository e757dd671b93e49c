/*
 * Moves the pager's content and highlight, fades the menu and relays drags to the scroll. Targets
 * are looked up through their handles, and a step whose handle is empty is left out, so a partly
 * wired menu still runs. A position move first kills the tween already running on its target, so
 * that two tweens never fight over one x. Relayed drags come as begin, drag and end, and the end
 * hands the content's x to the snap callback.
 */
#include "home/main_menu/main_menu_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/ease.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/scroll_rect.h"

namespace home {

namespace {

// Equal but for the rounding of single-precision arithmetic.
bool Approximately(float a, float b) {
  // The tolerance grows with the larger value: near 200 it is 0.0002, so 200 and 200.0001 count as
  // equal. The tiny floor keeps it above zero, since the strict comparison below would otherwise
  // call 0 and 0 different.
  const float tolerance =
      std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::abs(b - a) < tolerance;
}

}  // namespace

void MainMenuView::SetMenuPageRange(float range) {
  if (engine::RectTransform* content = menuContent.Get()) content->sizeDelta.x = range;
}

void MainMenuView::AddMenuPage(const engine::TemplateFn& page, const engine::TemplateFn& button) {
  engine::RectTransform* content = menuContent.Get();
  engine::RectTransform* buttons = menuButtonPlace.Get();
  if (content) engine::Instantiate(page, &content->gameObject());
  if (buttons) engine::Instantiate(button, &buttons->gameObject());
}

void MainMenuView::MoveMenuPageRect(float range, float time) {
  engine::RectTransform* content = menuContent.Get();
  if (!content) return;
  // The page the menu goes to wins over the pager's own glide after a swipe.
  if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->StopMovement();
  // An earlier move would go on writing x, even after the direct jump below.
  engine::DOTween::Kill(content);
  if (time != 0) {
    engine::DOAnchorPosX(content, range, time).SetEase(engine::Ease::OutExpo);
  } else {
    content->anchoredPosition.x = range;
  }
}

engine::Task<> MainMenuView::MakePreviewFollow(std::function<float()> value, float duration) {
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  // The local copy keeps this call's source alive across the wait, when a newer call may have
  // replaced the member.
  auto source = _cancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
  engine::RectTransform* preview = previewImage.Get();
  if (!preview) co_return;
  const float last = value();
  // The second look comes after five twelfths of the move: for 0.3 s that is at 0.125 s, and the
  // correction takes the remaining 0.175 s, so the highlight still arrives on time.
  const float checkTime = duration / 12 * 5;
  engine::DOTween::Kill(preview);
  engine::DOLocalMoveX(preview, last, duration);
  try {
    co_await engine::Delay(checkTime, source->Token());
  } catch (const engine::OperationCanceled&) {
    co_return;  // a newer move took over
  }
  // Looked up again because the highlight may have been destroyed during the wait. The token is
  // checked too, for a cancel that came after the delay had already ended.
  preview = previewImage.Get();
  if (!preview || source->IsCancellationRequested()) co_return;
  const float now = value();
  if (Approximately(now, last)) co_return;
  engine::DOTween::Kill(preview);
  engine::DOLocalMoveX(preview, now, duration - checkTime);
}

void MainMenuView::ChangePreviewXPos(float value, float duration) {
  engine::RectTransform* preview = previewImage.Get();
  if (!preview) return;
  engine::DOTween::Kill(preview);
  engine::DOLocalMoveX(preview, value, duration);
}

engine::Task<> MainMenuView::FadeMainMenu(float amount, float duration) {
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) co_return;
  engine::Tween fade = engine::DOFade(group, amount, duration);
  fade.SetEase(engine::Ease::InOutExpo);
  co_await engine::AwaitCompletion(fade);
}

engine::RectTransform* MainMenuView::GetCanvasGroup() {
  // Falls back to the view's own transform, so callers always get a parent to place things under.
  engine::CanvasGroup* group = canvasGroup.Get();
  return group ? &group->transform() : &transform();
}

engine::ScrollRect* MainMenuView::GetScrollRect() const {
  return scrollRect.Get();
}

void MainMenuView::ChangeMenuScrollState(bool state) {
  if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->horizontal = state;
}

void MainMenuView::InjectOnBeginDragInternalDataToScroll(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* scroll = scrollRect.Get()) {
    scroll->OnInitializePotentialDrag(eventData);
    scroll->OnBeginDrag(eventData);
  }
}

void MainMenuView::InjectOnDragInternalDataToScroll(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->OnDrag(eventData);
}

void MainMenuView::InjectOnEndDragInternalDataToScroll(engine::PointerEventData& eventData) {
  engine::ScrollRect* scroll = scrollRect.Get();
  // The scroll finishes its drag before the snap, so the snap starts from the x the release left
  // behind. The snap needs only the content and runs without a scroll too.
  if (scroll) scroll->OnEndDrag(eventData);
  if (!OnEndDragSnap) return;
  if (engine::RectTransform* content = menuContent.Get()) OnEndDragSnap(content->anchoredPosition.x);
}

}  // namespace home
