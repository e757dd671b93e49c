#pragma once
#include <map>
#include <string>

#include "core_game/model/json_fields.h"
#include "core_game/model/tile_config.h"

namespace core_game {

// The tile catalogue (asset "TileRepo"). Every tile type must have an entry: the loader looks all of
// them up when it re-types a level.
struct TileRepo {
  std::map<TileType, TileConfig> TileConfigs;

  // The entry of `type`; throws std::out_of_range naming the type when the catalogue lacks it.
  const TileConfig& GetTileConfig(TileType type) const;
  TileReactionType GetReactionType(TileType type) const { return GetTileConfig(type).reactionType; }
  // Makes every entry's tileType agree with its key, as the catalogue editor does after each edit.
  void SyncData();
};

// In JSON the map is an object keyed by the type's number as text ({"14": {...}}); a key may also be
// the type's name.
TileType TileTypeFromJsonKey(const std::string& key);

template <class J>
void to_json(J& j, const TileRepo& r) {
  J configs = J::object();
  for (const auto& [type, config] : r.TileConfigs) configs[std::to_string(static_cast<int>(type))] = config;
  j = J{{"TileConfigs", configs}};
}

template <class J>
void from_json(const J& j, TileRepo& r) {
  json_fields::RequireObject(j, "TileRepo");
  auto it = j.find("TileConfigs");
  if (it == j.end()) return;
  json_fields::RequireObject(*it, "TileRepo.TileConfigs");
  r.TileConfigs.clear();
  for (auto entry = it->begin(); entry != it->end(); ++entry)
    r.TileConfigs[TileTypeFromJsonKey(entry.key())] = entry.value().template get<TileConfig>();
}

}  // namespace core_game
