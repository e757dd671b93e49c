#pragma once
// A core-game scene on the headless harness, playing levels written in the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/game_scenes.h"
#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "core_game/level_flow/level_manager.h"
#include "core_game/level_loading/level_initializer.h"
#include "core_game/level_modes/i_level_generator.h"
#include "core_game/model/level_repo.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/tiles/tile_manager.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "platform/engine/assets.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/tween.h"

namespace core_game::testing_support {

struct FixtureTile {
  int x, y, layer;
  TileType type;
};

// One level of `tiles` on the default 17 × 19 board.
inline LevelConfig MakeLevel(const std::vector<FixtureTile>& tiles, float zoom = 1) {
  LevelConfig level;
  level.levelZoomSize = zoom;
  for (const auto& t : tiles) {
    while (static_cast<int>(level.layers.size()) <= t.layer) level.layers.emplace_back(17, 19);
    level.layers[t.layer].tiles.push_back({t.type, TileGridPosition(t.x, t.y)});
  }
  level.layerNumber = level.GetLayerNumber();
  return level;
}

// The cell of the i-th tile of FreeTiles: nine to a row, two steps apart, so none covers another.
inline TileGridPosition FreeCell(int i) {
  return {-8 + 2 * (i % 9), 8 - 2 * (i / 9)};
}

// One layer of free tiles of `types`, in order, padded with Lotus tiles to whole sets.
inline LevelConfig FreeTiles(std::vector<TileType> types, int tileMatchCount = 3) {
  while (types.size() % tileMatchCount) types.push_back(TileType::Lotus);
  std::vector<FixtureTile> tiles;
  for (int i = 0; i < static_cast<int>(types.size()); ++i)
    tiles.push_back({FreeCell(i).x, FreeCell(i).y, 0, types[i]});
  LevelConfig level = MakeLevel(tiles);
  level.TileMatchCount = tileMatchCount;
  return level;
}

// Plays one level of its list; WinLevel and LoseLevel are counted.
class FixtureLevelGenerator : public ILevelGenerator {
 public:
  explicit FixtureLevelGenerator(std::shared_ptr<LevelRepo> repo, int levelNumber = 0)
      : _repo(std::move(repo)), _levelNumber(levelNumber) {}
  std::string LevelThemeKey() const override { return "BaseGameTheme"; }
  void Initialize() override {
    if (loadOnInitialize)
      foundation::CoreGameContainer::LevelInitializer()->InitializeLevel(_repo, _levelNumber);
    foundation::CoreGameContainer::LevelManager()->GameState = LevelManager::GameFlowState::Playing;
  }
  void WinLevel() override {
    ++wins;
    foundation::CoreGameContainer::LevelManager()->GameState = LevelManager::GameFlowState::Won;
  }
  void LoseLevel() override {
    ++losses;
    foundation::CoreGameContainer::LevelManager()->GameState = LevelManager::GameFlowState::Lost;
  }
  int GetLevelNumber() const override { return _levelNumber; }

  bool loadOnInitialize = true;
  int wins = 0;
  int losses = 0;

 private:
  std::shared_ptr<LevelRepo> _repo;
  int _levelNumber;
};

class CoreGameSceneTest : public ::testing::Test {
 protected:
  // Builds the core-game scene playing `level`; with `load` false the scene starts with an empty board.
  void Play(const LevelConfig& level, bool load = true) {
    levelRepo->levels = {level};
    Start(std::make_shared<FixtureLevelGenerator>(levelRepo), load);
  }
  // Plays level `levelNumber` of the shipped main list.
  void PlayShipped(int levelNumber) {
    Start(std::make_shared<FixtureLevelGenerator>(h.world().assets().Load<LevelRepo>("LevelRepo"),
                                                  levelNumber));
  }
  void Start(std::shared_ptr<FixtureLevelGenerator> levelMode, bool load = true) {
    mode = std::move(levelMode);
    mode->loadOnInitialize = load;
    foundation::MainContainer::CurrentLevelGenerator() = mode;
    content::RegisterGameContent(h.world());
    h.world().scenes().LoadScene("CoreGame");
    h.Step();
    LandIntro();
  }
  // Lands the level's intro falls at once, so that a test starts from the board as laid out, with the
  // clock where the load left it.
  void LandIntro() {
    for (const auto& [key, handler] :
         foundation::CoreGameContainer::ActiveLevelTileDataModelRepo()->TileHandlerCollection)
      if (engine::Component* view = handler.Get()) engine::DOTween::Kill(&view->transform(), true);
  }
  LevelView& Board() const { return *foundation::CoreGameContainer::LevelView().Get(); }
  TileHandler* Tile(int x, int y, int layer = 0) const { return Board().FindTileHandler({{x, y}, layer}); }
  TileState State(int x, int y, int layer = 0) const {
    return foundation::CoreGameContainer::ActiveLevelTileDataModelRepo()
        ->TileStateCollection.At({{x, y}, layer})
        .state;
  }
  TileManager& Tiles() const { return *foundation::CoreGameContainer::TileManager(); }
  LevelManager::GameFlowState LevelManagerState() const {
    return foundation::CoreGameContainer::LevelManager()->GameState;
  }

  // Taps the i-th tile of a FreeTiles level.
  void TapFree(int i) { TapTile(FreeCell(i).x, FreeCell(i).y); }
  void TapTile(int x, int y, int layer = 0) {
    TileHandler* tile = Tile(x, y, layer);
    ASSERT_NE(tile, nullptr) << "no view at (" << x << ", " << y << ") on layer " << layer;
    engine::testkit::Tap(h, *tile);
  }

  engine::testkit::Harness h;
  std::shared_ptr<LevelRepo> levelRepo = std::make_shared<LevelRepo>();
  std::shared_ptr<FixtureLevelGenerator> mode;
};

}  // namespace core_game::testing_support
