/*
 * Keeps the placed tiles in one list per layer, and lets a tile in only after its range, drawn
 * position and distance from its layer's other tiles are checked. Place relies on CanPlace for all
 * of that, and the counts and listings read the same lists. Compact shifts layer indices, so any
 * taken before it are stale.
 */
#include "board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace levelgen {

Board::Board(int widthRange, int heightRange, int cellWidth, int cellHeight)
    : _width(widthRange), _height(heightRange), _cellWidth(cellWidth), _cellHeight(cellHeight) {}

bool Board::CanPlace(int layer, const core_game::TileGridPosition& p) const {
  if (p.x < MinX() || p.x > MaxX() || p.y < MinY() || p.y > MaxY()) return false;
  if (p.hasTopLayerOffsetEffect) {
    // The board draws an offset tile shifted by a fifth and a half of a cell per layer; keep the shifted
    // tile inside the box the grid's outermost cells span.
    auto offset = p.GetOffset();
    // The shift grows with the layer and is zero on layer 0. With a cell width of 59 the step is
    // about 10.7, so a unit offset on layer 3 moves the tile about 32.
    double step = _cellWidth / 5.5;
    double cx = p.x * _cellWidth + offset.x * step * layer;
    double cy = p.y * _cellHeight + offset.y * step * layer;
    if (cx < MinX() * _cellWidth || cx > MaxX() * _cellWidth) return false;
    if (cy < MinY() * _cellHeight || cy > MaxY() * _cellHeight) return false;
  }
  // A layer not created yet has nothing to overlap. Otherwise (0,0) blocks (1,1) but not (2,1).
  if (layer < LayerCount())
    for (const auto& q : _layers[layer])
      if (std::abs(q.x - p.x) < 2 && std::abs(q.y - p.y) < 2) return false;
  return true;
}

bool Board::Place(int layer, const core_game::TileGridPosition& p) {
  if (!CanPlace(layer, p)) return false;
  if (layer >= LayerCount()) _layers.resize(layer + 1);
  _layers[layer].push_back(p);
  return true;
}

void Board::Remove(int layer, const core_game::TileGridPosition& p) {
  auto& tiles = _layers[layer];
  // The tile must be on this layer, since erase needs a real element.
  tiles.erase(std::find(tiles.begin(), tiles.end(), p));
}

std::vector<BoardTile> Board::AllTiles() const {
  std::vector<BoardTile> all;
  for (int l = 0; l < LayerCount(); ++l)
    for (const auto& p : _layers[l]) all.push_back({l, p});
  return all;
}

int Board::TileCount() const {
  int n = 0;
  for (const auto& l : _layers) n += static_cast<int>(l.size());
  return n;
}

void Board::Compact() {
  std::erase_if(_layers, [](const auto& l) { return l.empty(); });
}

}  // namespace levelgen
