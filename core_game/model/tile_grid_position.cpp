/*
 * Answers which cells lie around a grid position, one or two steps away, and which way a tile's
 * offset points. Both neighbour distances share Ring, and the yes-or-no questions search the list
 * it builds. Y grows upwards: the lower neighbour has the smaller y, and Top adds one.
 */
#include "core_game/model/tile_grid_position.h"

#include <stdexcept>
#include <string>

namespace core_game {
namespace {
// Gives the four straight and four diagonal cells at distance d, without the centre. At d = 2 this
// is not the whole square outline: from (4, 4) it holds (2, 2) and (4, 2) but not (3, 2).
std::array<TileGridPosition, 8> Ring(int x, int y, int d) {
  return {TileGridPosition(x - d, y),     TileGridPosition(x - d, y - d), TileGridPosition(x + d, y),
          TileGridPosition(x + d, y + d), TileGridPosition(x + d, y - d), TileGridPosition(x - d, y + d),
          TileGridPosition(x, y - d),     TileGridPosition(x, y + d)};
}
bool InRing(const std::array<TileGridPosition, 8>& ring, const TileGridPosition& p) {
  for (const auto& n : ring)
    if (n == p) return true;
  return false;
}
}  // namespace

std::array<TileGridPosition, 8> TileGridPosition::GetNeighbors() const {
  return Ring(x, y, 1);
}
bool TileGridPosition::GetIsNeighbor(const TileGridPosition& p) const {
  return InRing(GetNeighbors(), p);
}

std::array<TileGridPosition, 8> TileGridPosition::GetSecondStepNeighbors() const {
  return Ring(x, y, 2);
}
bool TileGridPosition::GetIsSecondStepNeighbor(const TileGridPosition& p) const {
  return InRing(GetSecondStepNeighbors(), p);
}
bool TileGridPosition::GetHasSecondStepLowerNeighbor(const TileGridPosition& p) const {
  return p.x == x && p.y == y - 2;
}
TileGridPosition TileGridPosition::GetSecondStepLowerNeighbor() const {
  return TileGridPosition(x, y - 2);
}

Vector2Int TileGridPosition::GetOffset() const {
  // With the effect off, topLayerOffset is not looked at, so even a value outside the enum gives a
  // zero offset.
  if (!hasTopLayerOffsetEffect) return {0, 0};
  switch (topLayerOffset) {
    case OffsetPosition::Top:
      return {0, 1};
    case OffsetPosition::Bottom:
      return {0, -1};
    case OffsetPosition::Left:
      return {-1, 0};
    case OffsetPosition::Right:
      return {1, 0};
    case OffsetPosition::TopRight:
      return {1, 1};
    case OffsetPosition::BottomRight:
      return {1, -1};
    case OffsetPosition::BottomLeft:
      return {-1, -1};
    case OffsetPosition::TopLeft:
      return {-1, 1};
  }
  // Reached only when topLayerOffset holds a number that matches none of the directions above.
  throw std::out_of_range("topLayerOffset " + std::to_string(static_cast<int>(topLayerOffset)) +
                          " is not an offset direction");
}

}  // namespace core_game
