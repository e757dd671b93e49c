#pragma once

namespace core_game {

// The tile bar and its matching. Minimal for now: made by CoreGameContainer with each core-game scene; holds
// no tiles yet.
class TileBarManager {
 public:
  TileBarManager() = default;
  TileBarManager(const TileBarManager&) = delete;
  TileBarManager& operator=(const TileBarManager&) = delete;
};

}  // namespace core_game
