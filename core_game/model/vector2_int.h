/*
 * Plain pair of integers, zero by default and compared by value.
 */
#pragma once

namespace core_game {

struct Vector2Int {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
};

}  // namespace core_game
