// The core game's board logic on the largest shipped level: the cover pass that runs after every tap,
// and the level load's data work (trim, queue the state table) and placement of every tile.
#include "kashi_build_paths.h"
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

#include "core_game/level_loading/level_initializer.h"
#include "core_game/tiles/tile_manager.h"

namespace {
using namespace core_game;

nlohmann::json ReadConfig(const std::string& name) {
  std::ifstream in(std::string(KASHI_ASSET_DIR) + "/config/" + name);
  return nlohmann::json::parse(in);
}

// The members are parsed before the constructor body runs, so the scan sees the full level list.
// The strict comparison keeps the first of equals: tile counts 40, 90, 90 give index 1.
struct Shipped {
  LevelRepo levels = ReadConfig("LevelRepo.json").get<LevelRepo>();
  TileRepo tiles = ReadConfig("TileRepo.json").get<TileRepo>();
  GameConfig game = ReadConfig("GameConfig.json").get<GameConfig>();
  int largest = 0;
  Shipped() {
    for (int i = 0; i < static_cast<int>(levels.levels.size()); ++i)
      if (levels.levels[i].GetLevelTileNumber() > levels.levels[largest].GetLevelTileNumber()) largest = i;
  }
};
const Shipped& Data() {
  // Built on the first call and shared afterwards, so the JSON is read and parsed once for all the
  // benchmarks.
  static const Shipped data;
  return data;
}

class Random : public IRandom {
 public:
  int RangeInt(int minInclusive, int maxExclusive) override {
    // The distribution includes both ends, hence the minus one: RangeInt(0, 3) yields 0, 1 or 2.
    // The range must hold at least one value.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_engine);
  }
  float RangeFloat(float minInclusive, float maxInclusive) override {
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(_engine);
  }

 private:
  // A fixed seed, so that each new instance repeats the same sequence and runs stay comparable.
  std::mt19937 _engine{1};
};

void BM_CoverPass(benchmark::State& state) {
  const Shipped& data = Data();
  TileDataModelRepo repo;
  LevelInitializer().QueueTilesForGenerating(data.levels.levels[data.largest], repo, data.tiles);
  TileManager manager(repo);
  // One assignment per queued state, done before the timed loop so that only the cover pass is
  // measured.
  for (size_t i = 0; i < repo.TileStateCollection.Size(); ++i) manager.AssignTile();
  for (auto _ : state) benchmark::DoNotOptimize(manager.CheckAllTilesActiveness());
  state.counters["tiles"] = static_cast<double>(repo.TileStateCollection.Size());
}
BENCHMARK(BM_CoverPass)->Unit(benchmark::kMicrosecond);

void BM_InitializeLevel(benchmark::State& state) {
  const Shipped& data = Data();
  Random random;
  for (auto _ : state) {
    state.PauseTiming();
    // A one-level list, hence index 0 in the call below, while the level's real index is passed
    // separately. Copying it while the clock is paused keeps the copy out of the figure.
    LevelRepo one{{data.levels.levels[data.largest]}};
    TileDataModelRepo repo;
    state.ResumeTiming();
    LevelInitializer().InitializeLevel(one, 0, data.tiles, data.game, data.largest, random, repo);
    benchmark::DoNotOptimize(repo.TileStateCollection.Size());
  }
}
BENCHMARK(BM_InitializeLevel)->Unit(benchmark::kMicrosecond);

// Every view taking its cell: a stable re-sort of the table per view, then the first cover pass.
void BM_PlaceAllTiles(benchmark::State& state) {
  const Shipped& data = Data();
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration needs a fresh table and manager, because placement changes them; queuing the
    // tiles is setup and stays untimed.
    TileDataModelRepo repo;
    LevelInitializer().QueueTilesForGenerating(data.levels.levels[data.largest], repo, data.tiles);
    TileManager manager(repo);
    state.ResumeTiming();
    for (size_t i = 0; i < repo.TileStateCollection.Size(); ++i) manager.AssignTile();
  }
}
BENCHMARK(BM_PlaceAllTiles)->Unit(benchmark::kMicrosecond);

}  // namespace
