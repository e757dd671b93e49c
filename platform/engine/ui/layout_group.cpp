/*
 * Does the placing arithmetic that concrete layout groups share. A group takes the participating
 * children from RectChildren, asks GetStartOffset where their block begins, then writes each
 * child's position and, if it controls it, size.
 */
#include "platform/engine/ui/layout_group.h"

#include "platform/engine/ui/layout_rebuilder.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  for (auto& child : gameObject().children())
    if (child->activeSelf() && !LayoutRebuilder::IgnoresLayout(&child->transform()))
      out.push_back(&child->transform());
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // Value 5 gives 1 on x (right) and 0.5 on y (middle).
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
  float withPadding = requiredSpace + (axis == 0 ? padding.horizontal() : padding.vertical());
  // Width 100 with 10 of padding each side and 50 required leaves 30, so a centred block starts at
  // 25. Overflow makes the surplus negative.
  float surplus = transform().size().x * (axis == 0) + transform().size().y * (axis == 1) - withPadding;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Children are anchored to the parent's top-left corner, so `pos` counts rightwards on x and
// downwards on y, the way a designer reads a layout.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) {
  if (axis == 0)
    child->sizeDelta.x = size;
  else
    child->sizeDelta.y = size;
  SetChildPositionAlongAxis(child, axis, pos, scale);
}

// Reads sizeDelta, so size must be set first.
void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos, float scale) {
  child->anchorMin = child->anchorMax = {0, 1};
  if (axis == 0)
    child->anchoredPosition.x = pos + child->sizeDelta.x * child->pivot.x * scale;
  else
    child->anchoredPosition.y = -pos - child->sizeDelta.y * (1 - child->pivot.y) * scale;
}

}  // namespace engine
