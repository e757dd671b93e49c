/*
 * Ties the tab to the controller type under which its ranking is looked up, and registers the tab
 * where that controller finds it.
 */
#include "live_ops/leaderboard/global_leaderboard_tab.h"

#include "live_ops/leaderboard/global_leaderboard_controller.h"
#include "live_ops/leaderboard/leaderboard_services.h"

namespace live_ops {

std::type_index GlobalLeaderboardTab::ControllerType() const {
  return typeid(GlobalLeaderboardController);
}

void GlobalLeaderboardTab::Init() {
  LeaderboardServices::Storage().globalLeaderboardTab = this;
}

}  // namespace live_ops
