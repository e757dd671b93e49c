#pragma once
#include "platform/engine/event_handlers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/unity_event.h"

namespace engine {

// A viewport onto a larger `content`, moved by dragging. After a drag the content keeps gliding
// (inertia) and, when it was pulled past its edges, springs back (elastic) or never leaves them
// (clamped).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's own rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after one second
  Vec2 velocity{0, 0};
  UnityEvent<Vec2> onValueChanged;  // the normalized position, after every move

  // 0 = left/bottom edge of the content at the view's edge, 1 = right/top.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 value);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  void StopMovement() { velocity = {0, 0}; }
  bool dragging() const { return _dragging; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  RectTransform* viewRect() const;
  void UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedPosition(float value, int axis);
  Vec2 ContentToViewDelta(Vec2 contentParentDelta) const;
  Vec2 ViewToContentDelta(Vec2 viewDelta) const;

  Bounds _viewBounds, _contentBounds;
  Vec2 _pointerStartLocalCursor{0, 0};
  Vec2 _contentStartPosition{0, 0};
  Vec2 _prevPosition{0, 0};
  Bounds _prevViewBounds, _prevContentBounds;
  bool _dragging = false;
  bool _hasPrev = false;
};

}  // namespace engine
