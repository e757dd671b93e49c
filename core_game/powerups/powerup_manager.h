#pragma once
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace core_game {

class TileHandler;

// What the take-back, hook and magnet powerups do to the board and the bars. The counts, the unlocks
// and the rule that one powerup acts at a time belong to the powerup buttons.
class PowerupManager : public std::enable_shared_from_this<PowerupManager> {
 public:
  PowerupManager() = default;
  PowerupManager(const PowerupManager&) = delete;
  PowerupManager& operator=(const PowerupManager&) = delete;

  // Parks a tile the caller has just taken out of the tile bar in the cache bar.
  void CacheLastTileFromBarPowerup(TileHandler& tile);
  // Lifts one tile off the board into the cache bar: the earliest, in table order, of the highest
  // layer above 0, else the last placed tile of layer 0. Waits for the flight of the tile it lifted
  // before, so that consecutive calls fly one tile at a time. True when a tile moved.
  engine::Task<bool> CacheTileFromGame();
  // Completes the tile bar's last group, or draws a whole set of a random type still in play when the
  // bar is empty: parked tiles first, then board tiles, each in table order, covered or not. Returns
  // how many tiles it tapped.
  engine::Task<int> DoMagnetPowerUp();

 private:
  engine::Ref<engine::RectTransform> _cachedLastTileTransform;
};

}  // namespace core_game
