/*
 * Turns presses and drags into a value and that value back into anchors. A pointer position
 * becomes a 0..1 share of the clickable area, then goes through Set, which clamps it, redraws and
 * tells the listeners. A press has to come before a drag, since it sets the grab offset that the
 * drag subtracts.
 */
#include "platform/engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/image.h"

namespace engine {
namespace {
float& On(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
}  // namespace

float Slider::ClampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
  // Clamps again on reading because the range can change after the value was stored.
  return ClampValue(_value);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero, so it reads as 0. A reversed one works: from 10 to 0,
  // value 4 gives -6 / -10 = 0.6.
  if (std::abs(maxValue - minValue) < 1e-6f) return 0;
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  if (_value == v) {
    UpdateVisuals();
    return;
  }
  // Stored before the redraw, which reads it back through value(); listeners then find fill and
  // handle already moved.
  _value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::OnEnable() {
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // A reversed fill grows from the far end: at n = 0.3 its anchors span 0.7 to 1 instead of 0 to
    // 0.3.
    Vec2 amin{0, 0}, amax{1, 1};
    auto* image = fill->GetComponent<Image>();
    if (image && image->type == ImageType::Filled)
      image->fillAmount = n;
    else if (reverseValue())
      On(amin, axis()) = 1 - n;
    else
      On(amax, axis()) = n;
    fill->anchorMin = amin;
    fill->anchorMax = amax;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 amin{0, 0}, amax{1, 1};
    On(amin, axis()) = On(amax, axis()) = reverseValue() ? 1 - n : n;
    handle->anchorMin = amin;
    handle->anchorMax = amax;
  }
}

RectTransform* Slider::ClickRect() const {
  if (RectTransform* h = handleRect.Get(); h && h->parent()) return h->parent();
  if (RectTransform* f = fillRect.Get(); f && f->parent()) return f->parent();
  return nullptr;
}

void Slider::UpdateDrag(Vec2 worldPoint) {
  RectTransform* area = ClickRect();
  if (!area) return;
  Rect r = area->rect();
  // Measured from the area's lower-left corner. With a length of 200, a point 50 along gives 0.25,
  // or 0.75 when reversed.
  Vec2 local = area->InverseTransformPoint(worldPoint) - r.min() - _offset;
  float length = axis() == 0 ? r.width : r.height;
  if (length <= 0) return;
  float t = Clamp01(On(local, axis()) / length);
  SetNormalizedValue(reverseValue() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  _offset = {0, 0};
  // Grabbing the handle keeps it where it was grabbed instead of jumping its centre to the pointer.
  RectTransform* handle = handleRect.Get();
  if (handle && handle->rect().Contains(handle->InverseTransformPoint(eventData.position))) {
    _offset = handle->InverseTransformPoint(eventData.position) - handle->rect().center();
    return;
  }
  UpdateDrag(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(eventData.position);
}

}  // namespace engine
