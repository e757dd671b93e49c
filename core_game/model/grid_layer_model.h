#pragma once
#include <vector>

#include "core_game/model/json_fields.h"
#include "core_game/model/tile_data_model.h"

namespace core_game {

// One layer of a level: the column and row ranges it was made with, and its tiles in authoring order.
struct GridLayerModel {
  int _x = 0;
  int _y = 0;
  std::vector<TileDataModel> tiles;

  GridLayerModel() = default;
  GridLayerModel(int x, int y) : _x(x), _y(y) {}

  std::vector<TileDataModel> GetCloneTiles() const;
  const std::vector<TileDataModel>& GetTiles() const { return tiles; }
  void SetTiles(std::vector<TileDataModel> value) { tiles = std::move(value); }
};

template <class J>
void to_json(J& j, const GridLayerModel& l) {
  j = J{{"_x", l._x}, {"_y", l._y}, {"tiles", l.tiles}};
}

template <class J>
void from_json(const J& j, GridLayerModel& l) {
  json_fields::RequireObject(j, "GridLayerModel");
  json_fields::Read(j, "_x", l._x);
  json_fields::Read(j, "_y", l._y);
  json_fields::Read(j, "tiles", l.tiles);
}

}  // namespace core_game
