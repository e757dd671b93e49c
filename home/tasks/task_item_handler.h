/*
 * Holds one decoration item's engine references and sort order, with no behaviour of its own. The
 * task player sets the picture, fades the canvas group and compares sort orders to place the item
 * among its siblings.
 */
#pragma once
#include "platform/engine/game_object.h"

namespace engine {
class CanvasGroup;
class RawImage;
}  // namespace engine

namespace home {

// One decoration item on the decoration canvas (template "TaskItem").
class TaskItemHandler : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RawImage> rawImage;

  int GetSortOrder() const { return _sortOrder; }
  void SetSortOrder(int value) { _sortOrder = value; }
  engine::RectTransform* GetRectTransform() const { return rectTransform.Get(); }
  void SetRectTransform(engine::RectTransform* value) { rectTransform = value; }
  engine::CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }
  void SetCanvasGroup(engine::CanvasGroup* value) { canvasGroup = value; }
  engine::RawImage* GetRawImage() const { return rawImage.Get(); }
  void SetRawImage(engine::RawImage* value) { rawImage = value; }

 private:
  // Only compared with the orders of other items; it is not itself a sibling index.
  int _sortOrder = 0;
};

}  // namespace home
