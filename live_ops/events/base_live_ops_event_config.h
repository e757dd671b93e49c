#pragma once
#include <string>

namespace live_ops {

// What every live-ops event's configuration carries that the core game reads: the popups the event
// puts in the way at a level's start, win, loss and exit.
struct BaseLiveOpsEventConfig {
  virtual ~BaseLiveOpsEventConfig() = default;

  std::string eventId;
  bool hasStartBlockPopup = false;
  std::string startBlockPopupKey;
  bool hasWinBlockPopup = false;
  std::string winBlockPopupKey;
  bool hasLoseBlockPopup = false;
  std::string loseBlockPopupKey;
  bool hasReturnMainMenuBlockPopup = false;
  std::string returnMainMenuBlockPopupKey;
  std::string innerStartToken;
  std::string levelExitMessage;
  std::string levelExitIconKey;
};

}  // namespace live_ops
