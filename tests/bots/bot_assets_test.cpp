/*
 * Loads the bots' catalogue and performance configurations through the engine's asset loader, as a
 * check on the data as much as on the code that reads it. The first two tests read the shipped
 * assets and fail when an edit leaves a list short, a picture key unloadable or two paces equal.
 * The last writes broken JSON into a temporary folder, points a harness at it and expects the load
 * itself to throw, with the asset's key and the fault in the error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "foundation/utils/time_utils.h"
#include "kashi_build_paths.h"
#include "live_ops/bots/bot_performance_config.h"
#include "live_ops/bots/bot_profile_data_repo.h"
#include "platform/engine/assets.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/texture.h"

namespace {

namespace fs = std::filesystem;
using live_ops::BotPerformanceConfig;
using live_ops::BotProfileDataRepo;

TEST(BotAssetsTest, TheShippedCatalogueHasNamesAndExistingPicturesForEveryCategory) {
  engine::testkit::Harness h;
  engine::Assets& assets = h.world().assets();
  auto repo = assets.Load<BotProfileDataRepo>("BotProfileDataRepo");
  ASSERT_EQ(repo->CharacterNameCollection.size(), 6u);
  for (const auto& [state, names] : repo->CharacterNameCollection) {
    EXPECT_GE(names.size(), 8u) << foundation::EnumUtils<live_ops::RealPlayersCharacterState>::NameOf(state);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "no name twice";
  }
  // Loading each key as a texture proves more than its presence in the list: a key whose picture
  // cannot be loaded throws, and the failure prints that key.
  for (const auto* collection :
       {&repo->CharacterAvatarKeyCollection, &repo->CharacterAvatarFrameKeyCollection})
    for (const auto& [state, keys] : *collection)
      for (const std::string& key : keys) EXPECT_NO_THROW(assets.Load<engine::Texture>(key)) << key;
}

TEST(BotAssetsTest, EveryShippedPerformanceConfigLoadsAndTheyKeepDifferentPaces) {
  engine::testkit::Harness h;
  std::set<int64_t> paces;
  int count = 0;
  for (const auto& file : fs::directory_iterator(fs::path(KASHI_ASSET_DIR) / "config")) {
    const std::string name = file.path().stem().string();
    if (!name.ends_with("BotPerformanceConfig")) continue;
    ++count;
    auto config = h.world().assets().Load<BotPerformanceConfig>(name);
    // Must stop the test here, since the number of cycles is the divisor of the average below.
    ASSERT_FALSE(config->cycleDatas.empty()) << name;
    int64_t total = 0;
    for (const live_ops::CycleData& cycle : config->cycleDatas)
      total += foundation::TimeUtils::TimeSpanToLong(cycle.duration.GetTimeSpan());
    // A pace is the mean cycle length, in whole units: cycles of one and three hours give the same
    // pace as two cycles of two hours.
    paces.insert(total / static_cast<int64_t>(config->cycleDatas.size()));
  }
  // Guards against a pass on nothing: with no file matched, the comparison below would hold as 0
  // == 0.
  EXPECT_GE(count, 3);
  // The set drops duplicates, so two configurations with equal means leave it smaller than the
  // count.
  EXPECT_EQ(static_cast<int>(paces.size()), count) << "each configuration has a pace of its own";
}

// Data that would break a draw fails its load, with an error that names what is wrong.
TEST(BotAssetsTest, DataThatWouldBreakTheDrawsIsRefusedWhenLoaded) {
  const std::string full = R"(["a"])";
  auto catalogue = [&](const std::string& names, const std::string& avatars, const std::string& frames) {
    // Writes five categories and leaves the sixth to `list`, which therefore starts with its own
    // comma; an empty `list` omits "adultWoman" altogether.
    auto all = [&](const std::string& list) {
      return R"("boy":)" + full + R"(,"girl":)" + full + R"(,"youngMan":)" + full + R"(,"youngWoman":)" +
             full + R"(,"adultMan":)" + full + list;
    };
    return R"({"CharacterNameCollection":{)" + all(names) + R"(},"CharacterAvatarKeyCollection":{)" +
           all(avatars) + R"(},"CharacterAvatarFrameKeyCollection":{)" + all(frames) + "}}";
  };
  const std::string ok = R"(,"adultWoman":["a"])";
  struct Row {
    const char* key;
    std::string json;
    const char* named;
  };
  // `named` is a fragment of the expected message. Cycles are counted from zero there, so "cycle
  // 1" is the second one.
  const std::vector<Row> rows = {
      {"BotProfileDataRepo", catalogue("", ok, ok),
       "CharacterNameCollection has no entries for the category \"adultWoman\""},
      {"BotProfileDataRepo", catalogue(ok, R"(,"adultWoman":[])", ok),
       "CharacterAvatarKeyCollection has no entries for the category \"adultWoman\""},
      {"BotProfileDataRepo", catalogue(ok, ok, R"(,"adultWoman":[])"),
       "CharacterAvatarFrameKeyCollection has no entries"},
      {"BotProfileDataRepo", catalogue(ok + R"(,"oldMan":["a"])", ok, ok), "unknown category \"oldMan\""},
      {"Bad",
       R"({"cycleDatas":[{"duration":{"hours":1},"CyclePossibilitiesData":[{"Score":1,"Possibility":1}]},)"
       R"({"duration":{"hours":1},"CyclePossibilitiesData":[]}]})",
       "cycle 1 of cycleDatas has no CyclePossibilitiesData"},
      {"Bad", R"({"isAutoStartBot":false,"cycleDatas":[]})", "StartDateTime 0-0-0 0:0:0 is not a date"},
  };
  const fs::path root = fs::temp_directory_path() / ("kashi_bot_assets_" + std::to_string(::getpid()));
  fs::create_directories(root / "config");
  for (const Row& row : rows) {
    engine::testkit::Harness h;
    h.world().assets().SetRoots({root});
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load; rows sharing a key overwrite it.
    std::ofstream(root / "config" / (std::string(row.key) + ".json")) << row.json;
    try {
      if (std::string(row.key) == "Bad")
        h.world().assets().Load<BotPerformanceConfig>(row.key);
      else
        h.world().assets().Load<BotProfileDataRepo>(row.key);
      // Reached only when nothing was thrown; the failure is not fatal, so the remaining rows
      // still run.
      ADD_FAILURE() << "loaded: " << row.json;
    } catch (const engine::AssetLoadError& e) {
      EXPECT_EQ(e.key(), row.key);
      EXPECT_NE(std::string(e.what()).find(row.named), std::string::npos) << e.what();
    }
  }
  fs::remove_all(root);
}

}  // namespace
