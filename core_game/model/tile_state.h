#pragma once

namespace core_game {

// Life of one tile of the level being played.
enum class TileState {
  AwaitingForPlacing = 0,  // queued, no view yet
  PlacedInGame = 1,        // on the board
  Collected = 2,           // in the tile bar
  Matched = 3,             // gone with its set; final
  Cached = 4,              // parked in the cache bar
};

}  // namespace core_game
