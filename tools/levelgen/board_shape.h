#pragma once
#include <string_view>

namespace levelgen {

// Outlines a layer can take. Each is symmetric left to right; most also top to bottom.
enum class BoardShape {
  Rect,
  Diamond,
  Ellipse,
  Ring,
  Frame,
  Cross,
  Saltire,
  Hourglass,
  Bowtie,
  Heart,
  Triangle,
  Columns,
  Checker,
  Twins,
};

// Whether cell (x, y) lies inside the shape with half-extents a (columns) and b (rows).
bool ShapeContains(BoardShape shape, int x, int y, double a, double b);

}  // namespace levelgen
