/*
 * Scrolls a content rect inside a view by dragging, inertia and an elastic return to the edges.
 * Drag handlers move the content from where the drag began, and LateUpdate moves it after release,
 * measures velocity during a drag and raises onValueChanged. Both work from bounds held in the
 * view's space, which UpdateBounds must refresh before they are read, while positions are written
 * in the space of the content's parent. CalculateOffset is the shared edge rule that tells how far
 * the content has to go back.
 */
#include "platform/engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "platform/engine/time.h"

namespace engine {
namespace {

float& On(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float On(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far content pulled `overStretching` past the edge actually moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // The result approaches viewSize but never reaches it: in a view of 100, a pull of 100 moves the
  // content about 35.5.
  return (1 - 1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1)) * viewSize *
         (overStretching < 0 ? -1 : 1);
}

// A critically damped spring towards `target` (the classic game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // True when the step reached or passed the target; the spring then lands on it and stops instead
  // of oscillating.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  RectTransform* v = viewport.Get();
  return v ? v : &transform();
}

// Pointer movement is measured in the view but anchoredPosition in the content's parent, so the
// delta goes through world space to allow for different scales or rotations.
Vec2 ScrollRect::ViewToContentDelta(Vec2 viewDelta) const {
  RectTransform* c = content.Get();
  Vec2 world = viewRect()->LocalToWorld().ApplyVector(viewDelta);
  RectTransform* parent = c ? c->parent() : nullptr;
  return parent ? parent->WorldToLocal().ApplyVector(world) : world;
}

Vec2 ScrollRect::ContentToViewDelta(Vec2 contentParentDelta) const {
  RectTransform* c = content.Get();
  RectTransform* parent = c ? c->parent() : nullptr;
  Vec2 world = parent ? parent->LocalToWorld().ApplyVector(contentParentDelta) : contentParentDelta;
  return viewRect()->WorldToLocal().ApplyVector(world);
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  Rect vr = view->rect();
  _viewBounds = {vr.min(), vr.max()};
  RectTransform* c = content.Get();
  if (!c) {
    _contentBounds = {};
    return;
  }
  // All four corners are converted and boxed, so rotated content still gets correct extents in the
  // view's space.
  Affine toView = view->WorldToLocal() * c->LocalToWorld();
  Rect cr = c->rect();
  Vec2 corners[4] = {cr.min(), {cr.x, cr.y + cr.height}, cr.max(), {cr.x + cr.width, cr.y}};
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, hi = -lo;
  for (Vec2 p : corners) {
    p = toView.Apply(p);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view is treated as view-sized around its pivot, so it rests where its
  // pivot says (a list pivoted at its top stays at the top).
  Vec2 size = hi - lo, centre = (lo + hi) / 2, viewSize = _viewBounds.size();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = On(viewSize, axis) - On(size, axis);
    if (excess > 0) {
      // Content 60 high at the top of a 100 high view with pivot y = 1 has an excess of 40. The
      // centre moves down 20, and the widened bounds keep their top edge where it was.
      On(centre, axis) -= excess * (On(c->pivot, axis) - 0.5f);
      On(size, axis) = On(viewSize, axis);
    }
  }
  _contentBounds = {centre - size / 2, centre + size / 2};
}

// Returns the move that closes a gap between the view's edge and the content once shifted by
// `delta`. With a view of 0 to 100 and content of -30 to 170, a delta of 50 puts the left edge at
// 20, so the offset is -20. Bounds are at least view-sized, so an axis has at most one gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{0, 0};
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 min = _contentBounds.min + delta, max = _contentBounds.max + delta;
  if (horizontal) {
    float maxOffset = _viewBounds.max.x - max.x, minOffset = _viewBounds.min.x - min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float maxOffset = _viewBounds.max.y - max.y, minOffset = _viewBounds.min.y - min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// A locked axis keeps its current position whatever is asked. The bounds are refreshed after a
// move so that later reads match it.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  if (position == c->anchoredPosition) return;
  c->anchoredPosition = position;
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // A press stops the glide even if no drag follows.
  velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // Later drag events measure from these two starting points rather than adding up small steps, so
  // the content meets the finger again when it returns from beyond an edge.
  _pointerStartLocalCursor = viewRect()->InverseTransformPoint(eventData.position);
  _contentStartPosition = content->anchoredPosition;
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!_dragging || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  Vec2 pointerDelta = viewRect()->InverseTransformPoint(eventData.position) - _pointerStartLocalCursor;
  Vec2 position = _contentStartPosition + ViewToContentDelta(pointerDelta);
  // The bounds describe the content where it is now, so the delta is taken from the current
  // position, not from the start of the drag.
  Vec2 offset = CalculateOffset(ContentToViewDelta(position - c->anchoredPosition));
  if (movementType == MovementType::Elastic) {
    // Past the edge the content follows the finger only partly, like a stretched band.
    Vec2 kept{offset.x != 0 ? offset.x - RubberDelta(offset.x, _viewBounds.size().x) : 0,
              offset.y != 0 ? offset.y - RubberDelta(offset.y, _viewBounds.size().y) : 0};
    offset = kept;
  }
  SetContentAnchoredPosition(position + ViewToContentDelta(offset));
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  _dragging = false;
}

void ScrollRect::OnDisable() {
  _dragging = false;
  velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  // The content or the view may have been resized since the last frame without any scrolling.
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = ViewToContentDelta(CalculateOffset({0, 0}));
  if (dt > 0 && !_dragging && (offset != Vec2{0, 0} || velocity != Vec2{0, 0})) {
    Vec2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = On(velocity, axis);
      // Outside the edge the spring takes over this axis, even without inertia, while the other
      // axis may still glide.
      if (movementType == MovementType::Elastic && On(offset, axis) != 0) {
        On(position, axis) =
            SmoothDamp(On(position, axis), On(position, axis) + On(offset, axis), v, elasticity, dt);
        if (std::abs(v) < 1) v = 0;
      } else if (inertia) {
        // The rate is what remains after one second, whatever the frame rate: 0.1 leaves a tenth.
        // Speeds below 1 are cut to zero, since decay alone would never end.
        v *= std::pow(decelerationRate, dt);
        if (std::abs(v) < 1) v = 0;
        On(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped)
      position += ViewToContentDelta(CalculateOffset(ContentToViewDelta(position - c->anchoredPosition)));
    SetContentAnchoredPosition(position);
  }
  if (_dragging && inertia && dt > 0) {
    // Must run before _prevPosition is updated below. Blending evens out jerky movement: a frame
    // of 0.02 s takes 20% of the new speed. The result drives the glide after release.
    Vec2 newVelocity = (c->anchoredPosition - _prevPosition) / dt;
    velocity = Vec2::Lerp(velocity, newVelocity, std::min(1.f, dt * 10));
  }
  // Bounds are compared as well, so a resize raises the event even if the position is unchanged.
  // The first pass only records the state.
  bool changed = !_hasPrev || c->anchoredPosition != _prevPosition ||
                 _viewBounds.min != _prevViewBounds.min || _viewBounds.max != _prevViewBounds.max ||
                 _contentBounds.min != _prevContentBounds.min || _contentBounds.max != _prevContentBounds.max;
  if (changed) {
    _prevPosition = c->anchoredPosition;
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    bool first = !_hasPrev;
    _hasPrev = true;
    if (!first) onValueChanged.Invoke(normalizedPosition());
  }
}

// 0 is the left end and 1 the right. With content 300 wide in a view of 100, 200 is hidden, and a
// left edge at -50 gives 0.25. When nothing is hidden the result is just 0 or 1, which avoids
// dividing by zero.
float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  float hidden = _contentBounds.size().x - _viewBounds.size().x;
  if (hidden <= 0.001f) return _viewBounds.min.x > _contentBounds.min.x ? 1 : 0;
  return (_viewBounds.min.x - _contentBounds.min.x) / hidden;
}

// Counts from the bottom: 0 is the lower end, 1 the top.
float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  float hidden = _contentBounds.size().y - _viewBounds.size().y;
  if (hidden <= 0.001f) return _viewBounds.min.y > _contentBounds.min.y ? 1 : 0;
  return (_viewBounds.min.y - _contentBounds.min.y) / hidden;
}

Vec2 ScrollRect::normalizedPosition() {
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float hidden = On(_contentBounds.size(), axis) - On(_viewBounds.size(), axis);
  // The getters' formula reversed: 0.25 of 200 hidden puts the content's lower bound 50 before the
  // view's. The value is not clamped, so one outside 0 to 1 goes past the edge.
  float wantedMin = On(_viewBounds.min, axis) - value * hidden;
  Vec2 delta{0, 0};
  On(delta, axis) = wantedMin - On(_contentBounds.min, axis);
  if (std::abs(On(delta, axis)) <= 0.01f) return;
  c->anchoredPosition += ViewToContentDelta(delta);
  // Otherwise a glide in progress would carry the content away from the position just set.
  // Listeners hear of the move from LateUpdate, which notices the changed position.
  On(velocity, axis) = 0;
  UpdateBounds();
}

}  // namespace engine
