#pragma once

namespace home {

// The daily reward. Minimal for now: made by MainMenuContainer with each main-menu scene; its
// creation does not start the daily check yet, so it queues no popup.
class DailyRewardLogic {
 public:
  DailyRewardLogic() = default;
  DailyRewardLogic(const DailyRewardLogic&) = delete;
  DailyRewardLogic& operator=(const DailyRewardLogic&) = delete;
};

}  // namespace home
