#pragma once
#include "platform/engine/event_handlers.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/unity_event.h"

namespace engine {

// A value between `minValue` and `maxValue`, shown by stretching `fillRect` (or, when the fill is a
// Filled image, by its fill amount) and by placing `handleRect`; pressing or dragging sets it.
class Slider : public Selectable,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UnityEvent<float> onValueChanged;

  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v) { SetValue(Lerp(minValue, maxValue, v)); }
  // Redraws fill and handle from the value (after changing fillRect, handleRect or the range).
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  bool reverseValue() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  }
  int axis() const {
    return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  }
  RectTransform* ClickRect() const;
  void UpdateDrag(Vec2 worldPoint);

  float _value = 0;
  Vec2 _offset{0, 0};
};

}  // namespace engine
