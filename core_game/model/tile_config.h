#pragma once
#include <string>

#include "core_game/model/json_fields.h"
#include "core_game/model/tile_reaction_type.h"
#include "core_game/model/tile_type.h"

namespace core_game {

// One catalogue entry: what a tile type does and the asset key of its picture.
struct TileConfig {
  TileType tileType = TileType::Lotus;
  TileReactionType reactionType = TileReactionType::Normal;
  std::string spriteKey;
};

template <class J>
void to_json(J& j, const TileConfig& c) {
  j = J{{"tileType", c.tileType}, {"reactionType", c.reactionType}, {"spriteKey", c.spriteKey}};
}

template <class J>
void from_json(const J& j, TileConfig& c) {
  json_fields::RequireObject(j, "TileConfig");
  json_fields::Read(j, "tileType", c.tileType);
  json_fields::Read(j, "reactionType", c.reactionType);
  json_fields::Read(j, "spriteKey", c.spriteKey);
}

}  // namespace core_game
