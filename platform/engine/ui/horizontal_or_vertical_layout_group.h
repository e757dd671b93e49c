#pragma once
#include "platform/engine/ui/layout_group.h"

namespace engine {

// A row or a column of children, `spacing` apart. Where the group controls a child's size along an
// axis, the child gets its preferred size there (plus a share of the spare room when it, or
// `childForceExpand`, makes it flexible); otherwise the child keeps its size and only moves.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

  float MinSize(int axis) const override { return Totals(axis).min; }
  float PreferredSize(int axis) const override { return Totals(axis).preferred; }
  float FlexibleSize(int axis) const override { return Totals(axis).flexible; }
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _isVertical(vertical) {}

 private:
  struct Sizes {
    float min, preferred, flexible;
  };
  Sizes ChildSizes(RectTransform* child, int axis) const;
  float ChildScale(RectTransform* child, int axis) const;
  Sizes Totals(int axis) const;
  bool _isVertical;
};

}  // namespace engine
