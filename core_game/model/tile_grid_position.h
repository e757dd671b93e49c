#pragma once
#include <array>
#include <cstddef>
#include <functional>

#include "core_game/model/json_fields.h"
#include "core_game/model/vector2_int.h"

namespace core_game {

// A board cell. One grid step is half a tile, so tiles one step apart overlap. The offset fields only
// shift how a tile is drawn on upper layers; equality and hashing look at x and y alone.
struct TileGridPosition {
  enum class OffsetPosition {
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
    TopRight = 4,
    BottomRight = 5,
    BottomLeft = 6,
    TopLeft = 7,
  };

  int x = 0;
  int y = 0;
  bool hasTopLayerOffsetEffect = false;
  OffsetPosition topLayerOffset = OffsetPosition::Top;

  TileGridPosition() = default;
  TileGridPosition(int x_, int y_) : x(x_), y(y_) {}

  bool operator==(const TileGridPosition& other) const { return x == other.x && y == other.y; }

  // The eight cells one step away, in the order (x-1, y), (x-1, y-1), (x+1, y), (x+1, y+1), (x+1, y-1),
  // (x-1, y+1), (x, y-1), (x, y+1); without offsets.
  std::array<TileGridPosition, 8> GetNeighbors() const;
  bool GetIsNeighbor(const TileGridPosition& p) const;
  // The drawing shift per layer; throws std::out_of_range for an offset outside the enumeration.
  Vector2Int GetOffset() const;

  std::array<TileGridPosition, 8> GetSecondStepNeighbors() const;
  bool GetIsSecondStepNeighbor(const TileGridPosition& p) const;
  bool GetHasSecondStepLowerNeighbor(const TileGridPosition& p) const;
  TileGridPosition GetSecondStepLowerNeighbor() const;
};

template <class J>
void to_json(J& j, const TileGridPosition& p) {
  j = J{{"x", p.x},
        {"y", p.y},
        {"hasTopLayerOffsetEffect", p.hasTopLayerOffsetEffect},
        {"topLayerOffset", p.topLayerOffset}};
}

template <class J>
void from_json(const J& j, TileGridPosition& p) {
  json_fields::RequireObject(j, "TileGridPosition");
  json_fields::Read(j, "x", p.x);
  json_fields::Read(j, "y", p.y);
  json_fields::Read(j, "hasTopLayerOffsetEffect", p.hasTopLayerOffsetEffect);
  json_fields::Read(j, "topLayerOffset", p.topLayerOffset);
}

}  // namespace core_game

template <>
struct std::hash<core_game::TileGridPosition> {
  size_t operator()(const core_game::TileGridPosition& p) const noexcept {
    return std::hash<long long>{}((static_cast<long long>(p.x) << 32) ^ static_cast<unsigned>(p.y));
  }
};
