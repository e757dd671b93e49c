#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace core_game {

// The tile pictures. The numbers are what level and catalogue data store.
enum class TileType {
  Lotus = 0,
  Wave = 1,
  Pomegranate = 2,
  Cup = 3,
  Jar = 4,
  Pearl = 5,
  Crown = 6,
  Carpet = 7,
  Tree = 8,
  Flower = 9,
  Moon = 10,
  Sun = 11,
  Star = 12,
  wheat = 13,
  Coin = 14,
  inscription = 15,
  Ring = 16,
  Bucket = 17,
  Necklace = 18,
  SnowFlake = 19,
  Pilar = 20,
  FallLeaf = 21,
  Feather = 22,
  Towel = 23,
  Rake = 24,
  Sprinkler = 25,
  CyrusJam = 26,
  CyrusScroll = 27,
  DrawShave = 28,
  Brush = 29,
};

inline constexpr int kTileTypeCount = 30;

// Every value in ascending numeric order.
std::array<TileType, kTileTypeCount> AllTileTypes();

// The value's declared name ("Lotus", "wheat"); "" for a number that names no value.
std::string_view TileTypeName(TileType type);
std::optional<TileType> TileTypeFromName(std::string_view name);

}  // namespace core_game
