#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/text.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Places the active children of its object (those without LayoutElement.ignoreLayout). Layout runs
// every frame before raycasts and drawing, and on demand through LayoutRebuilder.
class LayoutGroup : public TrackedLayoutComponent {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Sizes along one axis (0 = x, 1 = y), computed from the children.
  virtual float MinSize(int axis) const = 0;
  virtual float PreferredSize(int axis) const = 0;
  virtual float FlexibleSize(int axis) const { return 0; }
  // Sets the children's position and, where the group controls it, their size along one axis.
  // The horizontal axis is always set before the vertical one.
  virtual void SetLayout(int axis) = 0;

 protected:
  std::vector<RectTransform*> RectChildren() const;
  // Where a block of `requiredSpace` starts along `axis` inside the padding, by childAlignment.
  float GetStartOffset(int axis, float requiredSpace) const;
  float AlignmentOnAxis(int axis) const;
  // Moves `child` so its top-left corner sits at `pos` along `axis` from the parent's top-left
  // corner, and optionally gives it `size` along that axis.
  // `scale` is the child's own scale on that axis when the group takes it into account, else 1.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale = 1);
  // Moves `child` without changing its size.
  static void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos, float scale = 1);
};

}  // namespace engine
