#include "live_ops/leaderboard/leaderboard_factory.h"

#include "live_ops/leaderboard/global_leaderboard_controller.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

LeaderboardModels LeaderboardFactory::CreateLeaderboardModels() {
  LeaderboardModels models;
  models.emplace_back(std::type_index(typeid(GlobalLeaderboardController)), CreateGlobalLeaderboardModel());
  return models;
}

LeaderboardModel LeaderboardFactory::CreateGlobalLeaderboardModel() {
  auto config = engine::World::Current().assets().Load<online::LeaderboardConfig>(GlobalConfigKey);
  return {*config, std::make_shared<GlobalLeaderboardController>()};
}

}  // namespace live_ops
