#pragma once
#include "platform/engine/event_handlers.h"
#include "platform/engine/game_object.h"

namespace engine {
class ScrollRect;
}

namespace home {

// Snaps the pager to the nearest page once a swipe has ended: on the first frame after a movement in
// which the pager did not move and no finger is on it.
class MainMenuSlideController : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::ScrollRect> scrollRect;

  void SetScrollActive();
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool _isScrolling = false;
  bool _canCallForFix = false;
  bool _isTouching = false;
};

}  // namespace home
