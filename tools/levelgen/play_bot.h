#pragma once
#include <cstdint>

#include "core_game/model/level_config.h"

namespace levelgen {

// The generator's measure of how hard a level plays: a seeded bot that taps a free tile at random,
// preferring one whose set it can finish at once (the fuller the bar's share the better), then one that
// builds on a set in the bar, then a type the board shows many of; no powerups and no revives. A re-typed
// level gets a new deal for every game, made the way the loader makes it. Integer choices only, so a seed
// gives the same rate on every build.
class PlayBot {
 public:
  // The seed and the number of games every shipped level is measured with.
  static constexpr uint64_t kSeed = 48;
  static constexpr int kGames = 400;

  // The share of `games` games the bot wins.
  static double ClearRate(const core_game::LevelConfig& level, int games = kGames, uint64_t seed = kSeed);
};

// The exact solver's effort on the level as authored: the positions it visits before it finds a win
// (or gives up), a second figure beside the bot's rate.
long SolverNodes(const core_game::LevelConfig& level);

}  // namespace levelgen
