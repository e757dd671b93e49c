#pragma once
#include "platform/engine/object.h"
#include "platform/engine/task.h"

namespace core_game {

class TileHandler;

// The tile bar and its matching. For now a used tile stays where it was taken; the bar itself comes
// next.
class TileBarManager {
 public:
  TileBarManager() = default;
  TileBarManager(const TileBarManager&) = delete;
  TileBarManager& operator=(const TileBarManager&) = delete;

  engine::Task<> AddToTileBar(engine::Ref<TileHandler> tile, bool hasToWaitForPreviousMove,
                              bool checkForLose) {
    co_return;
  }
};

}  // namespace core_game
