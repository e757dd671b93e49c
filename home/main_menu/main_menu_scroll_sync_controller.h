#pragma once
#include "platform/engine/event_handlers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"

namespace engine {
class ScrollRect;
}

namespace home {

// On a scroll view inside a page (a vertical list): a drag that goes more than `horizentalCap` units
// sideways is handed to the pager as well, which follows it and snaps to a page when it ends.
class MainMenuScrollSyncController : public engine::Component,
                                     public engine::IBeginDragHandler,
                                     public engine::IDragHandler,
                                     public engine::IEndDragHandler {
 public:
  engine::Ref<engine::ScrollRect> sourceScroll;
  float horizentalCap = 5;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  bool isDragging() const { return _isDragging; }

 private:
  static engine::PointerEventData Copy(const engine::PointerEventData& eventData);
  engine::Task<> ForwardEveryFrame();

  engine::PointerEventData _pointerData;
  bool _isDragging = false;
  bool _shouldStartSync = false;
  engine::TaskHandle _forwarder;
  engine::Vec2 _dragStartPosition{0, 0};
};

}  // namespace home
