/*
 * Runs the leaderboard page's setup as one task: the controller fills the rankings first, and the
 * page handler then opens the all-time tab.
 */
#include "live_ops/leaderboard/leaderboard_manager.h"

#include <exception>
#include <memory>
#include <string>

#include "live_ops/leaderboard/leaderboard_controller.h"
#include "live_ops/leaderboard/leaderboard_handler.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "platform/engine/log.h"

namespace live_ops {

engine::Task<> LeaderboardManager::InitLeaderboards() {
  try {
    // This copy of the shared_ptr keeps the controller alive across the await, even if the storage
    // field is replaced meanwhile.
    std::shared_ptr<LeaderboardController> controller = LeaderboardServices::Storage().leaderboardController;
    if (!controller) throw std::runtime_error("no leaderboard controller");
    co_await controller->SetupAllLeaderboards();
    if (LeaderboardHandler* handler = LeaderboardServices::Storage().leaderboardHandler.Get())
      handler->ShowGlobalLeaderboard();
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
}

}  // namespace live_ops
