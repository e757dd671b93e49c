#pragma once
#include "core_game/model/json_fields.h"
#include "core_game/model/tile_grid_position.h"
#include "core_game/model/tile_type.h"

namespace core_game {

// One authored tile: what it shows and where it sits on its layer.
struct TileDataModel {
  TileType tileType = TileType::Lotus;
  TileGridPosition tileGridPosition;

  TileDataModel Clone() const { return {tileType, tileGridPosition}; }
};

template <class J>
void to_json(J& j, const TileDataModel& t) {
  j = J{{"tileType", t.tileType}, {"tileGridPosition", t.tileGridPosition}};
}

template <class J>
void from_json(const J& j, TileDataModel& t) {
  json_fields::RequireObject(j, "TileDataModel");
  json_fields::Read(j, "tileType", t.tileType);
  json_fields::Read(j, "tileGridPosition", t.tileGridPosition);
}

}  // namespace core_game
