#pragma once

namespace core_game {

// The cache bar. Minimal for now: made by CoreGameContainer with each core-game scene; holds no tiles yet.
class CacheTileManager {
 public:
  CacheTileManager() = default;
  CacheTileManager(const CacheTileManager&) = delete;
  CacheTileManager& operator=(const CacheTileManager&) = delete;
};

}  // namespace core_game
