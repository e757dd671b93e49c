/*
 * Prepares an authored level for play and queues its tiles for the board. PrepareLevel validates
 * the level, trims it to whole sets and, if asked, deals new tile types; QueueTilesForGenerating
 * then fills the tile state table and records the counts. The scene's InitializeLevel publishes
 * the active level, picks the intro animator and adds the board layers between those two steps,
 * and adds tile views last. Dealing uses a quota of tiles per type: allowed coin and lucky-plant
 * types take the first entries of numberOfSetOfPairs, random types the rest.
 */
#include "core_game/level_loading/level_initializer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core_game/animation/random_animation_player.h"
#include "core_game/board/level_view.h"
#include "core_game/level_loading/shared_random.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/shuffle_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/class_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace core_game {
namespace {

// As EnumUtils::GetRandomEnumExcluding, but drawing from the loader's random source.
TileType GetRandomTileTypeExcluding(const std::vector<TileType>& exclusion, IRandom& random) {
  std::vector<TileType> available;
  for (TileType type : AllTileTypes())
    if (std::find(exclusion.begin(), exclusion.end(), type) == exclusion.end()) available.push_back(type);
  // Reached when the deal needs more distinct types than remain, since each entry of
  // numberOfSetOfPairs uses up one.
  if (available.empty()) throw std::logic_error("No available values to select from.");
  return available[random.RangeInt(0, static_cast<int>(available.size()))];
}

// Overwrites the count of a type already listed, so a type has one entry at most and the deal can
// erase it when its count runs out.
void SetQuota(LevelInitializer::TileQuota& quota, TileType type, int tiles) {
  for (auto& entry : quota)
    if (entry.first == type) {
      entry.second = tiles;
      return;
    }
  quota.emplace_back(type, tiles);
}

int PickReactionPairs(TileReactionType reaction, bool allowed, const LevelConfig& level,
                      const TileRepo& tileRepo, int setCounter, LevelInitializer::TileQuota& quota,
                      std::vector<TileType>& exclusion) {
  // Each type with this reaction takes one entry when allowed: with entries {2, 1}, TileMatchCount
  // 3 and setCounter 0, the first such type is owed 6 tiles and the counter moves to 1.
  for (TileType type : AllTileTypes()) {
    if (tileRepo.GetReactionType(type) != reaction) continue;
    if (allowed) {
      if (setCounter >= static_cast<int>(level.numberOfSetOfPairs.size()))
        throw std::out_of_range("numberOfSetOfPairs has no set left for tile type " +
                                std::string(TileTypeName(type)));
      SetQuota(quota, type, level.numberOfSetOfPairs[setCounter] * level.TileMatchCount);
      ++setCounter;
    }
    // Excluded in both cases: a reserved type must not be drawn a second time, and a disallowed
    // one must not appear in the deal at all.
    exclusion.push_back(type);
  }
  return setCounter;
}

[[noreturn]] void RefuseLevel(int levelNumber, const std::string& why) {
  throw std::invalid_argument("Level " + std::to_string(levelNumber) + " cannot be played: " + why);
}

}  // namespace

LevelInitializer::PreparedLevel LevelInitializer::PrepareLevel(LevelRepo& levelRepo, int levelNumber,
                                                               const TileRepo& tileRepo,
                                                               const GameConfig& gameConfig, int playerScore,
                                                               IRandom& random) {
  if (levelNumber < 0 || levelNumber >= static_cast<int>(levelRepo.levels.size()))
    throw std::out_of_range("Level " + std::to_string(levelNumber) + " is not in the level list of " +
                            std::to_string(levelRepo.levels.size()) + " levels");
  LevelConfig& level = levelRepo.levels[levelNumber];
  // Checked up front: each of these would otherwise divide by zero, trim past the bottom of the level
  // or hand out a type a share of tiles that is not a whole number of sets.
  if (level.TileMatchCount < 1)
    RefuseLevel(levelNumber,
                "TileMatchCount is " + std::to_string(level.TileMatchCount) + ", it must be 1 or more");
  if (level.layers.empty()) RefuseLevel(levelNumber, "it has no layers");
  // The trim removes at most TileMatchCount - 1 tiles, so a level that passes this keeps at least
  // one whole set.
  if (level.GetLevelTileNumber() < level.TileMatchCount)
    RefuseLevel(levelNumber, "it has " + std::to_string(level.GetLevelTileNumber()) +
                                 " tiles, fewer than one set of " + std::to_string(level.TileMatchCount));
  if (level.goingToRandomizeBeforeStart)
    for (int sets : level.numberOfSetOfPairs) {
      if (sets < 1)
        RefuseLevel(levelNumber,
                    "numberOfSetOfPairs holds " + std::to_string(sets) + ", every entry must be 1 or more");
      // Widened to 64 bits because a large set count times TileMatchCount could overflow int;
      // passing this also keeps the int products in the deal in range.
      if (int64_t{sets} * level.TileMatchCount > level.GetLevelTileNumber())
        RefuseLevel(levelNumber, "numberOfSetOfPairs holds " + std::to_string(sets) + " sets of " +
                                     std::to_string(level.TileMatchCount) + ", more than its " +
                                     std::to_string(level.GetLevelTileNumber()) + " tiles can hold");
    }

  // The layer count is taken before the trim, which may lower it. The level pointer leads into
  // levelRepo.levels, so the list must not be resized while the result is in use.
  PreparedLevel prepared{&level, level.GetLayerNumber()};
  // Trimming comes before the deal, which needs a tile count divisible by TileMatchCount;
  // otherwise ReviseRandomizeConfig could never make its sum match.
  RevisionForLevelPossibility(level);
  if (level.goingToRandomizeBeforeStart)
    RandomizeLevelBeforeGameStart(level, tileRepo, gameConfig, playerScore, random);
  return prepared;
}

void LevelInitializer::QueueTilesForGenerating(const LevelConfig& level, TileDataModelRepo& tileDataModelRepo,
                                               const TileRepo& tileRepo,
                                               const TileDataModelRepo::SpriteLoader& loadSprite) {
  int tiles = 0;
  for (int layer = 0; layer < level.GetLayerNumber(); ++layer)
    for (const auto& tile : level.layers[layer].tiles) {
      // The layer is part of the position, so tiles at the same grid spot on two layers stay
      // apart.
      tileDataModelRepo.AddToTileStateCollection({tile.tileGridPosition, layer},
                                                 {tile.tileType, TileState::AwaitingForPlacing}, tileRepo,
                                                 loadSprite);
      ++tiles;
    }
  _activeLevelTileNumber = tiles;
  _activeLevelLayerNumber = level.GetLayerNumber();
}

void LevelInitializer::InitializeLevel(std::shared_ptr<LevelRepo> levelRepo, int levelNumber) {
  auto& dataManager = *foundation::FoundationServices::DataManager();
  dataManager.Initialize();
  auto tileRepo = CoreGameServices::TileRepo();
  auto gameConfig = CoreGameServices::GameConfig();
  auto tileDataModelRepo = CoreGameServices::ActiveLevelTileDataModelRepo();
  if (!tileRepo || !gameConfig || !tileDataModelRepo)
    throw std::logic_error("A level is loaded before the core-game scene has made its services");
  SharedRandom random;
  // Throws before anything below is published, so a refused level leaves the active level and the
  // board untouched.
  PreparedLevel prepared =
      PrepareLevel(*levelRepo, levelNumber, *tileRepo, *gameConfig, dataManager.PlayerScore(), random);
  LevelConfig& level = *prepared.level;
  // An entry of the list: the handle keeps the whole list loaded while the level is played.
  CoreGameServices::ActiveLevelConfig() = std::shared_ptr<LevelConfig>(levelRepo, &level);

  // Registration must come before Create, which looks the animator up by name.
  RegisterLevelInitAnimators();
  std::shared_ptr<ILevelInitAnimator> animator =
      engine::ClassRegistry::Create<ILevelInitAnimator>(level.initAnimationType);
  if (!animator) {
    // The intro is only how the tiles arrive: a misspelt name must not cost the player the level.
    engine::Debug::LogWarning("Level " + std::to_string(levelNumber) + " names the intro animator \"" +
                              level.initAnimationType + "\", which the game does not know; playing \"" +
                              RandomAnimationPlayer::kFullName + "\" instead");
    animator = std::make_shared<RandomAnimationPlayer>();
  }
  CoreGameServices::LevelInitAnimator() = animator;

  LevelView* levelView = CoreGameServices::LevelView().Get();
  if (!levelView) throw std::logic_error("A level is loaded into a scene without a board");
  for (int i = 0; i < prepared.layerCountBeforeTrim; ++i) levelView->AddLayer();
  engine::Assets& assets = engine::World::Current().assets();
  QueueTilesForGenerating(level, *tileDataModelRepo, *tileRepo,
                          [&assets](const std::string& key) { return assets.Load<engine::Sprite>(key); });
  // QueueTilesForGenerating must have run by now, as it sets this count; each queued tile gets one
  // view.
  for (int i = 0; i < _activeLevelTileNumber; ++i) levelView->AddReserveTile();
}

LevelConfig& LevelInitializer::InitializeLevel(LevelRepo& levelRepo, int levelNumber,
                                               const TileRepo& tileRepo, const GameConfig& gameConfig,
                                               int playerScore, IRandom& random,
                                               TileDataModelRepo& tileDataModelRepo,
                                               const TileDataModelRepo::SpriteLoader& loadSprite) {
  LevelConfig& level = *PrepareLevel(levelRepo, levelNumber, tileRepo, gameConfig, playerScore, random).level;
  QueueTilesForGenerating(level, tileDataModelRepo, tileRepo, loadSprite);
  return level;
}

void LevelInitializer::RevisionForLevelPossibility(LevelConfig& level) {
  // For 20 tiles and a TileMatchCount of 3, extra is 2 and 18 tiles remain.
  int extra = level.GetLevelTileNumber() % level.TileMatchCount;
  for (int i = 0; i < extra; ++i) level.RemoveTopTile();
}

void LevelInitializer::ReviseRandomizeConfig(LevelConfig& level, IRandom& random) {
  const int tiles = level.GetLevelTileNumber();
  auto& sets = level.numberOfSetOfPairs;
  // Ends because sum and tiles are both multiples of TileMatchCount: with 12 tiles, TileMatchCount
  // 3 and sets {2, 3}, 15 is too many, so the 3 is dropped, and two sets of 1 bring 6 up to 12,
  // giving {2, 1, 1}.
  while (true) {
    // Wide enough for any list a level file can hold.
    int64_t sum = 0;
    for (int n : sets) sum += int64_t{n} * level.TileMatchCount;
    if (sum < tiles)
      sets.push_back(1);
    else if (sum > tiles)
      sets.pop_back();
    else
      break;
  }
  // Shuffled last, so the entries reserved for coins and lucky plants are not always the first
  // authored ones.
  foundation::ShuffleUtils::ShuffleList(sets, [&random](int n) { return random.RangeInt(0, n); });
}

int LevelInitializer::PickCoinPairs(const LevelConfig& level, const TileRepo& tileRepo,
                                    const GameConfig& gameConfig, int playerScore, int setCounter,
                                    TileQuota& quota, std::vector<TileType>& exclusion) {
  // Both conditions must hold; when either fails, the coin types are excluded and setCounter comes
  // back unchanged.
  bool allowed = playerScore >= gameConfig.coinStartLevel && level.HasCoin;
  return PickReactionPairs(TileReactionType::Coin, allowed, level, tileRepo, setCounter, quota, exclusion);
}

int LevelInitializer::PickLuckyPlantPairs(const LevelConfig& level, const TileRepo& tileRepo,
                                          const GameConfig& gameConfig, int playerScore, int setCounter,
                                          TileQuota& quota, std::vector<TileType>& exclusion) {
  bool allowed = playerScore >= gameConfig.luckyPlantStartLevel && level.HasLuckyPlant;
  return PickReactionPairs(TileReactionType::LuckyPLant, allowed, level, tileRepo, setCounter, quota,
                           exclusion);
}

void LevelInitializer::RandomizeLevelBeforeGameStart(LevelConfig& level, const TileRepo& tileRepo,
                                                     const GameConfig& gameConfig, int playerScore,
                                                     IRandom& random) {
  ReviseRandomizeConfig(level, random);
  TileQuota quota;
  std::vector<TileType> exclusion;
  // The counter holds the entries used so far; the lucky-plant pass continues from it, so no entry
  // is handed out twice.
  int reserved = PickCoinPairs(level, tileRepo, gameConfig, playerScore, 0, quota, exclusion);
  reserved = PickLuckyPlantPairs(level, tileRepo, gameConfig, playerScore, reserved, quota, exclusion);

  for (int sets : level.numberOfSetOfPairs) {
    // Reserved entries are the leading ones, so skipping that many leaves those not yet assigned.
    if (reserved > 0) {
      --reserved;  // taken by a coin or lucky-plant type above
      continue;
    }
    TileType type = GetRandomTileTypeExcluding(exclusion, random);
    SetQuota(quota, type, sets * level.TileMatchCount);
    exclusion.push_back(type);
  }

  // The quota now adds up to the level's tile count, so it runs out with the last tile.
  for (auto& layer : level.layers)
    for (auto& tile : layer.tiles) {
      if (quota.empty()) throw std::logic_error("numberOfSetOfPairs holds fewer tiles than the level");
      // Each type still owed tiles is equally likely, whatever its quota.
      int pick = random.RangeInt(0, static_cast<int>(quota.size()));
      tile.tileType = quota[pick].first;
      // Erasing at zero keeps used-up types out of the draw: with quotas 1 and 6 both types have
      // an even chance, and the first is gone once drawn.
      if (--quota[pick].second <= 0) quota.erase(quota.begin() + pick);
    }
}

}  // namespace core_game
