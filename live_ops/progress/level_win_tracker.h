#pragma once
#include "foundation/utils/notification.h"
#include "live_ops/progress/i_tracker.h"

namespace live_ops {

// Its flag says whether the last level ended in a win: raised by a win, lowered when the lose popup
// opens; leaving a level touches neither.
class LevelWinTracker : public ITracker {
 public:
  static constexpr const char* kClassName =
      "Features.LiveOpsEvents.CommonSystem.Script.Logic.Tracker.LevelWinTracker";

  // Subscribes to the current level manager; a second Start replaces the subscriptions, so a tracker
  // never listens twice.
  void Start() override;
  void Stop() override;

  static void SetStatusAsProgressed();
  static void UnSetStatusAsProgress();

 private:
  foundation::Subscription _onWin;
  foundation::Subscription _onLose;
};

}  // namespace live_ops
