/*
 * Measures and places children in equal cells. The horizontal pass only sets anchors and sizes;
 * the vertical pass, once both dimensions of the group are known, picks the cell counts, aligns
 * the occupied block and positions every child on both axes. The passes must therefore run in that
 * order.
 */
#include "platform/engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {
// Rounds up, so 7 children in 3 columns need (7 + 3 - 1) / 3 = 3 rows. A divisor of zero or less
// yields 0 instead of a division by zero.
int CeilDiv(int a, int b) {
  return b <= 0 ? 0 : (a + b - 1) / b;
}
// How many cells of `cell` with `gap` between them fit in `space`.
int Fit(float space, float cell, float gap) {
  if (cell + gap <= 0) return INT_MAX;
  // The last cell needs no gap after it, so one gap is added to the space: 430 units with cells of
  // 100 and gaps of 10 give 440 / 110 = 4. The small addend keeps an exact fit from being lost to
  // float rounding.
  return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
}  // namespace

float GridLayoutGroup::MinSize(int axis) const {
  int count = ChildCount();
  if (axis == 0) {
    // An unconstrained grid can narrow down to a single column.
    int columns = constraint == Constraint::FixedColumnCount ? constraintCount
                  : constraint == Constraint::FixedRowCount  ? CeilDiv(count, constraintCount)
                                                             : 1;
    return padding.horizontal() + (cellSize.x + spacing.x) * columns - spacing.x;
  }
  return PreferredSize(1);
}

float GridLayoutGroup::PreferredSize(int axis) const {
  int count = ChildCount();
  if (axis == 0) {
    // Without a constraint the preferred width aims at a square: 10 children give 4 columns.
    int columns = constraint == Constraint::FixedColumnCount ? constraintCount
                  : constraint == Constraint::FixedRowCount
                      ? CeilDiv(count, constraintCount)
                      : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    return padding.horizontal() + (cellSize.x + spacing.x) * columns - spacing.x;
  }
  int rows;
  if (constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(count, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = constraintCount;
  } else {
    // Depends on the current width, so the width must be settled before the height is asked for.
    rows = CeilDiv(count, Fit(transform().size().x - padding.horizontal(), cellSize.x, spacing.x));
  }
  return padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
}

void GridLayoutGroup::SetLayout(int axis) {
  auto children = RectChildren();
  int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes first, so that anything measuring the children on the vertical pass sees their cell width.
    for (RectTransform* child : children) {
      child->anchorMin = child->anchorMax = {0, 1};
      child->sizeDelta = cellSize;
    }
    return;
  }
  // An empty grid would hand the clamps below an upper bound of 0 under a lower bound of 1.
  if (count == 0) return;
  Vec2 size = transform().size();
  int cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = std::max(1, constraintCount);
    cellCountY = std::max(1, CeilDiv(count, cellCountX));
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = std::max(1, constraintCount);
    cellCountX = std::max(1, CeilDiv(count, cellCountY));
  } else {
    cellCountX = Fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
    cellCountY = Fit(size.y - padding.vertical(), cellSize.y, spacing.y);
  }
  // The corner packs two flags: the remainder selects the right side and the quotient the lower
  // one, so LowerRight (3) gives 1 and 1.
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellCountX;
    // Only occupied cells count towards the aligned block: 2 children where 5 columns fit give an
    // actualX of 2.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, CeilDiv(count, perMainAxis));
  }
  Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                actualY * cellSize.y + (actualY - 1) * spacing.y};
  Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    // With 3 cells per row, child 5 lands at x = 2, y = 1; filling by columns swaps the two
    // formulas.
    int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Mirrors within the occupied cells, so column 0 of 3 becomes column 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace engine
