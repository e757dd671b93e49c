#pragma once
#include <functional>

#include "platform/engine/task.h"

namespace live_ops {

// The popups that loaded events put in the way of a level's start, win, loss and exit. No event puts
// one there yet, so each check goes straight on to what comes after it.
class EventPopupPlayer {
 public:
  using Action = std::function<void()>;

  EventPopupPlayer() = default;
  EventPopupPlayer(const EventPopupPlayer&) = delete;
  EventPopupPlayer& operator=(const EventPopupPlayer&) = delete;

  engine::Task<> CheckForStartBlock();
  // Always ends in onCheckComplete.
  engine::Task<> CheckForWinBlock(Action onCheckComplete);
  // onCheckComplete when no event held the player; onReturn when one sent the player back to the level.
  engine::Task<> CheckForLoseBlock(Action onCheckComplete, Action onReturn);
  // onCloseAll when no event showed its own exit popup.
  engine::Task<> CheckBlockerOfLevelExit(Action onCloseAll, Action onReturn);
};

}  // namespace live_ops
