#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "core_game/level_loading/i_random.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_repo.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/model/tile_repo.h"

namespace core_game {

// Turns one authored level into the level being played: trims it to whole sets, re-types it when the
// level asks for it, and fills the tile state table. The level is changed in place in its list, so a
// second load of it in the same run finds nothing to trim and re-types it anew.
//
// The scene's share of a load (publishing the active level, the intro animator named by
// initAnimationType, the layer canvases, the tile views) runs between PrepareLevel and
// QueueTilesForGenerating; InitializeLevel does both halves for callers without a scene.
class LevelInitializer {
 public:
  // Tile type to the number of its tiles still to deal, in the order the types were chosen.
  using TileQuota = std::vector<std::pair<TileType, int>>;

  struct PreparedLevel {
    LevelConfig* level = nullptr;
    // Layers before trimming: the number of layer canvases the board makes.
    int layerCountBeforeTrim = 0;
  };

  // Throws std::out_of_range for a level number outside the list and std::invalid_argument, naming the
  // level, for a level that cannot be played (TileMatchCount below 1, no layers, no tiles, a
  // re-typed level with a set count below 1).
  PreparedLevel PrepareLevel(LevelRepo& levelRepo, int levelNumber, const TileRepo& tileRepo,
                             const GameConfig& gameConfig, int playerScore, IRandom& random);

  // Queues every tile as waiting, layer 0 first and each layer in list order, loading each new type's
  // picture; records the counts of this load.
  void QueueTilesForGenerating(const LevelConfig& level, TileDataModelRepo& tileDataModelRepo,
                               const TileRepo& tileRepo,
                               const TileDataModelRepo::SpriteLoader& loadSprite = {});

  // The scene's load of level `levelNumber` of the list: prepares it with the player's score and the
  // scene's catalogue and settings, publishes it as the active level, creates the intro animator it
  // names, makes one board layer per layer and one tile view per tile. When it returns the board is
  // laid out and the first cover pass has run. An initAnimationType that names no registered intro
  // animator is logged and the default intro plays instead.
  void InitializeLevel(std::shared_ptr<LevelRepo> levelRepo, int levelNumber);

  LevelConfig& InitializeLevel(LevelRepo& levelRepo, int levelNumber, const TileRepo& tileRepo,
                               const GameConfig& gameConfig, int playerScore, IRandom& random,
                               TileDataModelRepo& tileDataModelRepo,
                               const TileDataModelRepo::SpriteLoader& loadSprite = {});

  int GetActiveLevelTileNumber() const { return _activeLevelTileNumber; }
  int GetActiveLevelLayerNumber() const { return _activeLevelLayerNumber; }

  // Removes (tiles mod TileMatchCount) tiles from the top of the level.
  static void RevisionForLevelPossibility(LevelConfig& level);
  static void RandomizeLevelBeforeGameStart(LevelConfig& level, const TileRepo& tileRepo,
                                            const GameConfig& gameConfig, int playerScore, IRandom& random);
  // Makes numberOfSetOfPairs describe exactly the level's tiles (appending sets of 1, dropping the
  // last), then shuffles it.
  static void ReviseRandomizeConfig(LevelConfig& level, IRandom& random);
  // Reserve the coin (lucky-plant) types' sets from numberOfSetOfPairs, starting at entry setCounter,
  // when the player has reached the start level and the level allows them; otherwise exclude those
  // types from the deal. Return the advanced counter.
  static int PickCoinPairs(const LevelConfig& level, const TileRepo& tileRepo, const GameConfig& gameConfig,
                           int playerScore, int setCounter, TileQuota& quota,
                           std::vector<TileType>& exclusion);
  static int PickLuckyPlantPairs(const LevelConfig& level, const TileRepo& tileRepo,
                                 const GameConfig& gameConfig, int playerScore, int setCounter,
                                 TileQuota& quota, std::vector<TileType>& exclusion);

 private:
  int _activeLevelTileNumber = 0;
  int _activeLevelLayerNumber = 0;
};

}  // namespace core_game
