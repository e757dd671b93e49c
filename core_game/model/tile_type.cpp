/*
 * Converts between tile types and their names through one table indexed by the enum's number, so a
 * name's place in the table must match its value in the enumeration.
 */
#include "core_game/model/tile_type.h"

namespace core_game {
namespace {
constexpr std::array<std::string_view, kTileTypeCount> kNames = {
    "Lotus", "Wave",      "Pomegranate", "Cup",         "Jar",       "Pearl",    "Crown",   "Carpet",
    "Tree",  "Flower",    "Moon",        "Sun",         "Star",      "wheat",    "Coin",    "inscription",
    "Ring",  "Bucket",    "Necklace",    "SnowFlake",   "Pilar",     "FallLeaf", "Feather", "Towel",
    "Rake",  "Sprinkler", "CyrusJam",    "CyrusScroll", "DrawShave", "Brush"};
}  // namespace

std::array<TileType, kTileTypeCount> AllTileTypes() {
  std::array<TileType, kTileTypeCount> all{};
  for (int i = 0; i < kTileTypeCount; ++i) all[i] = static_cast<TileType>(i);
  return all;
}

std::string_view TileTypeName(TileType type) {
  int i = static_cast<int>(type);
  // The range check makes a number outside the enumeration give an empty view instead of reading
  // past the table.
  return i >= 0 && i < kTileTypeCount ? kNames[i] : std::string_view{};
}

// The match is exact and case-sensitive: "wheat" gives type 13, "Wheat" gives nullopt.
std::optional<TileType> TileTypeFromName(std::string_view name) {
  for (int i = 0; i < kTileTypeCount; ++i)
    if (kNames[i] == name) return static_cast<TileType>(i);
  return std::nullopt;
}

}  // namespace core_game
