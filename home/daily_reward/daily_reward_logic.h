#pragma once
#include <cstdint>

#include "foundation/utils/date_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace home {

// The daily calendar's check, made with each main-menu scene: on the server's clock, whether a new
// UTC day has begun since the last calendar day was offered, and if so which day of the seven comes
// next; that day is then shown at once, ahead of the popup queue. The day is used up when it is
// worked out, whether or not the calendar is closed.
class DailyRewardLogic {
 public:
  static constexpr int kCycleDays = 7;

  // Starts the check without waiting for it. It runs as long as `scene` (the main menu that made it)
  // and this object live, so it never shows the calendar over a level.
  explicit DailyRewardLogic(engine::Ref<engine::GameObject> scene = {});
  ~DailyRewardLogic();
  DailyRewardLogic(const DailyRewardLogic&) = delete;
  DailyRewardLogic& operator=(const DailyRewardLogic&) = delete;

  engine::Task<> Setup();
  // -1 when nothing is to be offered, else the day index 0 to 6; writes the two keys as it decides.
  engine::Task<int> GetState();
  int CalculateState(foundation::DateTime currentTime);
  int ResetState(int64_t onlineTime);
  int DetectState(foundation::TimeSpan remainingTimeUntilEndOfDay, int64_t currentTime);
  int GetSequenceDayCount(int64_t onlineTime);

 private:
  engine::TaskHandle _check;
};

}  // namespace home
