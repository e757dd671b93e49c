/*
 * Builds the list that LeaderboardController walks, each entry being a controller type, its
 * configuration and a fresh controller. The type is the key a tab gives to have only its own
 * ranking set up.
 */
#include "live_ops/leaderboard/leaderboard_factory.h"

#include "live_ops/leaderboard/global_leaderboard_controller.h"
#include "live_ops/leaderboard/tournament_config.h"
#include "live_ops/leaderboard/tournament_leaderboard_controller.h"
#include "live_ops/leaderboard/tournament_leaderboard_tab.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

LeaderboardModels LeaderboardFactory::CreateLeaderboardModels() {
  // The order here is the order in which SetupAllLeaderboards handles the rankings.
  LeaderboardModels models;
  models.emplace_back(std::type_index(typeid(GlobalLeaderboardController)), CreateGlobalLeaderboardModel());
  models.emplace_back(std::type_index(typeid(TournamentLeaderboardController)),
                      CreateWeeklyLeaderboardModel());
  return models;
}

LeaderboardModel LeaderboardFactory::CreateWeeklyLeaderboardModel() {
  auto config = engine::World::Current().assets().Load<TournamentConfig>(TournamentLeaderboardTab::ConfigKey);
  // The controller made here has to be of the type paired with it above, because the lookup
  // compares only that key.
  return {*config, std::make_shared<TournamentLeaderboardController>()};
}

LeaderboardModel LeaderboardFactory::CreateGlobalLeaderboardModel() {
  auto config = engine::World::Current().assets().Load<online::LeaderboardConfig>(GlobalConfigKey);
  return {*config, std::make_shared<GlobalLeaderboardController>()};
}

}  // namespace live_ops
