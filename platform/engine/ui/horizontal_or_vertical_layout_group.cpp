/*
 * Lays out a row or a column with one algorithm for both axes. ChildSizes gathers what each child
 * asks for, Totals combines that into the group's own request, and SetLayout hands out the size
 * the group actually received. Along the main axis children share the room one after another;
 * across it each is fitted on its own. Totals and SetLayout must treat scale, padding and spacing
 * alike, or the children would not fill the size that was requested for them.
 */
#include "platform/engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "platform/engine/ui/layout_rebuilder.h"

namespace engine {
namespace {
float On(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
}  // namespace

float HorizontalOrVerticalLayoutGroup::ChildScale(RectTransform* child, int axis) const {
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  if (!useScale) return 1;
  return axis == 0 ? child->localScale.x : child->localScale.y;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child,
                                                                                   int axis) const {
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  Sizes s;
  if (!controlSize) {
    // An uncontrolled child has equal minimum and preferred sizes, so shrinking leaves its slot as
    // large as the child.
    s.min = s.preferred = On(child->sizeDelta, axis);
    s.flexible = 0;
  } else {
    s.min = LayoutRebuilder::GetMinSize(child, axis);
    s.preferred = LayoutRebuilder::GetPreferredSize(child, axis);
    s.flexible = LayoutRebuilder::GetFlexibleSize(child, axis);
  }
  // Forced expansion guarantees a share of at least 1 while a larger flexible value keeps its
  // weight.
  if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  // A row is across on axis 1 and a column on axis 0.
  bool acrossAxis = _isVertical != (axis == 1);
  Sizes total{pad, pad, 0};
  auto children = RectChildren();
  for (RectTransform* child : children) {
    Sizes s = ChildSizes(child, axis);
    float scale = ChildScale(child, axis);
    s.min *= scale;
    s.preferred *= scale;
    s.flexible *= scale;
    // Across the axis the children lie side by side, so the largest decides; along it their sizes
    // add up.
    if (acrossAxis) {
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + spacing;
      total.preferred += s.preferred + spacing;
      total.flexible += s.flexible;
    }
  }
  if (!acrossAxis && !children.empty()) {
    // The loop counted one gap per child, but n children have only n - 1 gaps between them.
    total.min -= spacing;
    total.preferred -= spacing;
  }
  // Keeps preferred from falling below minimum, so the divisor in SetLayout's shrink step cannot
  // be negative.
  total.preferred = std::max(total.min, total.preferred);
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  float size = On(transform().size(), axis);
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  bool acrossAxis = _isVertical != (axis == 1);
  float alignment = AlignmentOnAxis(axis);
  auto children = RectChildren();

  if (acrossAxis) {
    float innerSize = size - pad;
    for (RectTransform* child : children) {
      Sizes s = ChildSizes(child, axis);
      float scale = ChildScale(child, axis);
      // A flexible child fills the inner size, another stops at its preferred size, and neither
      // goes below its minimum. With 180 inside the padding, a minimum of 50 and a preferred size
      // of 100, the result is 180 or 100.
      float required = std::max(s.min, std::min(innerSize, s.flexible > 0 ? size : s.preferred));
      float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required, scale);
      } else {
        // The child keeps its size and is aligned inside its slot: a child of 60 in a slot of 100
        // moves by 20 at alignment 0.5.
        float offsetInCell = (required - On(child->sizeDelta, axis)) * alignment;
        SetChildPositionAlongAxis(child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }

  Sizes total = Totals(axis);
  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  float surplus = size - total.preferred;
  if (surplus > 0) {
    // When no child is flexible the whole block is aligned instead. Otherwise a surplus of 60 over
    // a flexible total of 3 gives 20 units per share.
    if (total.flexible == 0)
      pos = GetStartOffset(axis, total.preferred - pad);
    else
      flexibleMultiplier = surplus / total.flexible;
  }
  // Short of room, every child shrinks from its preferred towards its minimum size by the same share.
  float minToPreferred = 0;
  // Totals of 100 and 200 with a size of 150 give 0.5, so a child ranging from 20 to 60 gets 40.
  // Equal totals are excluded because they would divide by zero.
  if (total.min != total.preferred)
    minToPreferred = Clamp01((size - total.min) / (total.preferred - total.min));
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  for (RectTransform* child : children) {
    Sizes s = ChildSizes(child, axis);
    float scale = ChildScale(child, axis);
    float childSize = Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scale);
    } else {
      float offsetInCell = (childSize - On(child->sizeDelta, axis)) * alignment;
      SetChildPositionAlongAxis(child, axis, pos + offsetInCell, scale);
    }
    // Advances by the scaled size, matching the scaled sums in Totals.
    pos += childSize * scale + spacing;
  }
}

}  // namespace engine
