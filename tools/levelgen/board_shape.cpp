/*
 * Decides whether a grid cell belongs to an outline by scaling it to the half-extents and testing
 * one formula per shape.
 */
#include "board_shape.h"

#include <cmath>
#include <cstdlib>

namespace levelgen {
namespace {
// Index of a cell among its layer's cells, which sit two steps apart, counted outwards from the
// middle so that patterns stay symmetric.
int Step(int v) {
  // Cells 0, 2, 4 give 0, 1, 2, and -3 and 3 both give 1.
  return std::abs(v) / 2;
}
}  // namespace

bool ShapeContains(BoardShape shape, int x, int y, double a, double b) {
  // Also keeps the divisions below from dividing by zero.
  if (a <= 0 || b <= 0) return false;
  const double eps = 1e-9;
  double u = x / a, v = y / b;
  double au = std::fabs(u), av = std::fabs(v);
  bool inRect = au <= 1 + eps && av <= 1 + eps;
  switch (shape) {
    case BoardShape::Rect:
      return inRect;
    case BoardShape::Diamond:
      return au + av <= 1 + eps;
    case BoardShape::Ellipse:
      // The slack above 1 admits cells just past the edge, such as u = 1, v = 0.28 (1.078).
      return u * u + v * v <= 1.08;
    case BoardShape::Ring: {
      double r = u * u + v * v;
      return r <= 1.08 && r >= 0.3;
    }
    case BoardShape::Frame:
      return inRect && !(au < 0.5 && av < 0.5);
    case BoardShape::Cross:
      return inRect && (au <= 0.36 || av <= 0.36);
    case BoardShape::Saltire:
      return inRect && std::fabs(au - av) <= 0.34;
    case BoardShape::Hourglass:
      // The half-width runs from 0.22 at the middle row to 1 at the top and bottom.
      return inRect && au <= 0.22 + 0.78 * av + eps;
    case BoardShape::Bowtie:
      return inRect && av <= 0.22 + 0.78 * au + eps;
    case BoardShape::Heart: {
      double hx = u * 1.15, hy = v * 1.2 + 0.2;
      double q = hx * hx + hy * hy - 1;
      return q * q * q - hx * hx * hy * hy * hy <= 0;
    }
    case BoardShape::Triangle:
      // Half-width is 1.15 at v = -1 and narrows to 0.15 at v = 1.
      return av <= 1 + eps && au <= (1 - v) / 2 + 0.15;
    case BoardShape::Columns:
      return inRect && Step(x) % 2 == 0;
    case BoardShape::Checker:
      return inRect && (Step(x) + Step(y)) % 2 == 0;
    case BoardShape::Twins: {
      // Using au folds both ellipses onto one, centred at 0.52 and spanning 0.04 to 1.
      double tx = (au - 0.52) / 0.48;
      return tx * tx + v * v <= 1.08;
    }
  }
  return false;
}

}  // namespace levelgen
