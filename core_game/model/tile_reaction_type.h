#pragma once

namespace core_game {

// What a tile type does when matched or taken; which types react is catalogue data.
enum class TileReactionType {
  Normal = 0,
  Coin = 1,
  LuckyPLant = 2,
};

}  // namespace core_game
