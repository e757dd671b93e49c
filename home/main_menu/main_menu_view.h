#pragma once
#include <functional>
#include <memory>

#include "platform/engine/cancellation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class CanvasGroup;
class GameObject;
class PointerEventData;
class ScrollRect;
}  // namespace engine

namespace home {

// The pager: the pages side by side in `menuContent`, the tab bar in `menuButtonPlace` with the
// highlight (`previewImage`) under the active tab, and the opacity of the whole menu.
class MainMenuView : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> menuContent;
  engine::Ref<engine::RectTransform> menuButtonPlace;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> viewPort;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> previewImage;

  void SetMenuPageRange(float range);
  void AddMenuPage(const engine::TemplateFn& page, const engine::TemplateFn& button);
  void MoveMenuPageRect(float range, float time);
  // Moves the highlight to `value()` over `duration`, and once more to where `value()` is by then,
  // since the target tab's place shifts while the tab widths animate. A newer move cancels the
  // older one's second look.
  engine::Task<> MakePreviewFollow(std::function<float()> value, float duration);
  void ChangePreviewXPos(float value, float duration);
  engine::Task<> FadeMainMenu(float amount, float duration);
  // The object that carries the menu's opacity, so what is placed under it fades with the menu.
  engine::RectTransform* GetCanvasGroup();
  engine::RectTransform* GetViewPortRect() const { return viewPort.Get(); }
  engine::ScrollRect* GetScrollRect() const;
  void ChangeMenuScrollState(bool state);

  // A drag delivered to the pager as if the pointer were on it; the end of one snaps to a page.
  void InjectOnBeginDragInternalDataToScroll(engine::PointerEventData& eventData);
  void InjectOnDragInternalDataToScroll(engine::PointerEventData& eventData);
  void InjectOnEndDragInternalDataToScroll(engine::PointerEventData& eventData);
  // The snap to the page nearest to the content's x, set by the menu's manager when it builds the pager.
  std::function<void(float contentX)> OnEndDragSnap;

 private:
  std::shared_ptr<engine::CancellationTokenSource> _cancellationTokenSource;
};

}  // namespace home
