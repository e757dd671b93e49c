/*
 * Walks the rankings and, for each one, either locks its tab or writes the player's record and
 * then lists the server's. Both setups call Init first, so the models load on first use.
 */
#include "live_ops/leaderboard/leaderboard_controller.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "live_ops/leaderboard/leaderboard_factory.h"

namespace live_ops {

void LeaderboardController::Init() {
  if (_initialized) return;
  _leaderboardModels = LeaderboardFactory().CreateLeaderboardModels();
  // Set only after the models load, so a load that throws is tried again at the next setup.
  _initialized = true;
}

engine::Task<> LeaderboardController::SetupAllLeaderboards() {
  Init();
  // A copy: a new scene may replace this controller while a ranking is being listed.
  LeaderboardModels models = _leaderboardModels;
  for (auto& [type, model] : models) {
    // Read anew for each ranking, since name and score can change during the waits of the one
    // before.
    foundation::DataManager& data = *foundation::FoundationServices::DataManager();
    if (data.PlayerName().empty() || data.PlayerScore() < model.Config.minLevel) {
      model.Controller->RestrictTheUser(model.Config);
      continue;
    }
    model.Controller->ResetLeaderboard();
    co_await model.Controller->UpdatePlayerDataInLeaderboard(model.Config, 0);
    co_await model.Controller->HandleLeaderboardScore(model.Config);
  }
}

engine::Task<> LeaderboardController::SetupOneLeaderboard(std::type_index leaderboardControllerType) {
  Init();
  for (const auto& [type, model] : _leaderboardModels) {
    if (type != leaderboardControllerType) continue;
    // A copy keeps the configuration and the controller alive across both waits, even if this
    // object is replaced meanwhile. A type that matches no entry ends the setup without any
    // effect.
    LeaderboardModel entry = model;
    co_await entry.Controller->UpdatePlayerDataInLeaderboard(entry.Config, 0);
    co_await entry.Controller->HandleLeaderboardScore(entry.Config);
    co_return;
  }
}

}  // namespace live_ops
