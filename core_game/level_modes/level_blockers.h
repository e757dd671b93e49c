#pragma once
#include <functional>
#include <memory>

#include "platform/engine/task.h"

namespace core_game {

// The popups that live-ops events put in the way of a level's start, win, loss and exit. Live-ops lies
// above the core game, so the composition root fills this in with the events' popup player.
class ILevelBlockers {
 public:
  using Action = std::function<void()>;

  virtual ~ILevelBlockers() = default;
  virtual engine::Task<> CheckForStartBlock() = 0;
  // Always ends in onCheckComplete.
  virtual engine::Task<> CheckForWinBlock(Action onCheckComplete) = 0;
  // onCheckComplete when no event held the player; onReturn when one sent the player back to the level.
  virtual engine::Task<> CheckForLoseBlock(Action onCheckComplete, Action onReturn) = 0;
  // onCloseAll when no event showed its own exit popup.
  virtual engine::Task<> CheckBlockerOfLevelExit(Action onCloseAll, Action onReturn) = 0;

  static void Set(std::shared_ptr<ILevelBlockers> blockers);
  // Throws std::logic_error when the composition root has not filled it in.
  static ILevelBlockers& Get();
};

}  // namespace core_game
