#pragma once
#include <vector>

#include "core_game/model/tile_grid_position.h"

namespace levelgen {

struct BoardTile {
  int layer = 0;
  core_game::TileGridPosition position;
};

// A level's geometry while it is being built: cells are centred on the board (x in -8..8, y in -9..9
// for the default 17 x 19 grid), one step is half a tile, and tiles of one layer never overlap.
class Board {
 public:
  Board(int widthRange, int heightRange, int cellWidth, int cellHeight);

  int MinX() const { return -(_width / 2); }
  int MaxX() const { return _width - _width / 2 - 1; }
  int MinY() const { return _height / 2 + 1 - _height; }
  int MaxY() const { return _height / 2; }

  // In range, drawn inside the board with its layer offset, and at least a whole tile away from every
  // tile of its layer.
  bool CanPlace(int layer, const core_game::TileGridPosition& position) const;
  bool Place(int layer, const core_game::TileGridPosition& position);
  void Remove(int layer, const core_game::TileGridPosition& position);

  int LayerCount() const { return static_cast<int>(_layers.size()); }
  const std::vector<core_game::TileGridPosition>& Layer(int layer) const { return _layers[layer]; }
  std::vector<BoardTile> AllTiles() const;
  int TileCount() const;
  // Drops empty layers, renumbering the ones above.
  void Compact();

 private:
  int _width, _height, _cellWidth, _cellHeight;
  std::vector<std::vector<core_game::TileGridPosition>> _layers;
};

}  // namespace levelgen
