// The shipped levels as the playing bot finds them: each tag's levels in its band, easing off nowhere
// within a tag, and the first levels and those where a powerup opens kept gentle.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "core_game/model/game_config.h"
#include "core_game/model/level_repo.h"
#include "kashi_build_paths.h"
#include "tools/levelgen/level_plan.h"
#include "tools/levelgen/play_bot.h"

namespace {
using core_game::LevelTag;

// The path is built from the source tree's root, so the result doesn't depend on the directory the
// test is started in. A missing file throws with its name, which ends the test there instead of
// leaving a less telling parse error.
nlohmann::json ReadAsset(const std::string& name) {
  std::ifstream in(std::string(KASHI_SOURCE_DIR) + "/assets/config/" + name);
  if (!in) throw std::runtime_error("missing asset " + name);
  return nlohmann::json::parse(in);
}

// Levels are walked in play order and each is compared with the nearest earlier level of the same
// tag, however many levels of other tags lie between. The limit moves with each level: after a
// clear rate of 0.40 the next of that tag may reach 0.40 + kMaxRiseWithinTag.
TEST(ShippedDifficulty, EachLevelPlaysInItsTagsBandAndNoEasierThanTheTagsLevelBefore) {
  const auto repo = ReadAsset("LevelRepo.json").get<core_game::LevelRepo>();
  std::map<LevelTag, double> last;
  for (size_t i = 0; i < repo.levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const core_game::LevelConfig& level = repo.levels[i];
    const double rate = levelgen::PlayBot::ClearRate(level);
    const levelgen::ClearRateBand band = levelgen::BandOf(level.levelTag);
    EXPECT_GE(rate, band.low);
    EXPECT_LE(rate, band.high);
    // The first level of a tag has nothing to compare with; without this check operator[] would
    // insert a rate of 0 and hold that level to it.
    if (last.count(level.levelTag)) {
      EXPECT_LE(rate, last[level.levelTag] + levelgen::kMaxRiseWithinTag)
          << "easier than the last level of its tag (" << last[level.levelTag] << ")";
    }
    last[level.levelTag] = rate;
  }
}

TEST(ShippedDifficulty, FirstLevelsAndEachPowerupsFirstLevelAreNormal) {
  const auto repo = ReadAsset("LevelRepo.json").get<core_game::LevelRepo>();
  const auto game = ReadAsset("GameConfig.json").get<core_game::GameConfig>();
  // Start levels are 1-based while repo.levels is 0-based, hence level - 1 below. A start level of
  // 0 or past the last level makes at() throw, so a bad config fails the test.
  const int opens[] = {game.cacheFromBarPowerupStartLevel, game.cacheFromGamePowerupStartLevel,
                       game.magnetPowerupStartLevel, game.plusOnePowerupStartLevel};
  // Start levels count from 1.
  for (int level = 1; level <= game.cacheFromBarPowerupStartLevel; ++level)
    EXPECT_EQ(repo.levels.at(level - 1).levelTag, LevelTag::normal) << "level " << level;
  for (int level : opens)
    EXPECT_EQ(repo.levels.at(level - 1).levelTag, LevelTag::normal) << "level " << level;
}

}  // namespace
