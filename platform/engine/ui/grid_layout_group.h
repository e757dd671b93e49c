#pragma once
#include "platform/engine/ui/layout_group.h"

namespace engine {

// Children in cells of `cellSize`, filled row by row (or column by column) from `startCorner`. The
// number of columns (or rows) is fixed by `constraint`, or as many as fit the width (height).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  float MinSize(int axis) const override;
  float PreferredSize(int axis) const override;
  void SetLayout(int axis) override;

 private:
  int ChildCount() const { return static_cast<int>(RectChildren().size()); }
};

}  // namespace engine
