/*
 * Looks up catalogue entries by tile type, brings each entry's own type field into line with its
 * map key, and turns JSON object keys into tile types for the map's loader.
 */
#include "core_game/model/tile_repo.h"

#include <cctype>
#include <stdexcept>

namespace core_game {

const TileConfig& TileRepo::GetTileConfig(TileType type) const {
  auto it = TileConfigs.find(type);
  if (it == TileConfigs.end()) {
    std::string name(TileTypeName(type));
    throw std::out_of_range("TileRepo has no entry for tile type " + (name.empty() ? "" : name + " ") + "(" +
                            std::to_string(static_cast<int>(type)) + ")");
  }
  return it->second;
}

void TileRepo::SyncData() {
  for (auto& [type, config] : TileConfigs) config.tileType = type;
}

TileType TileTypeFromJsonKey(const std::string& key) {
  // Digits with an optional leading minus count as a number, so "14" becomes Coin; an empty key or
  // a lone "-" falls through to the name lookup.
  bool numeric = !key.empty();
  for (size_t i = 0; i < key.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(key[i])) && !(i == 0 && key[i] == '-' && key.size() > 1))
      numeric = false;
  if (numeric) return static_cast<TileType>(std::stoi(key));
  if (auto type = TileTypeFromName(key)) return *type;
  throw std::invalid_argument("TileRepo: \"" + key + "\" names no tile type");
}

}  // namespace core_game
