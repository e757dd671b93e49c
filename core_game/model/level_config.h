#pragma once
#include <string>
#include <vector>

#include "core_game/model/grid_layer_model.h"
#include "core_game/model/json_fields.h"
#include "core_game/model/level_tag.h"

namespace core_game {

// One authored level: a stack of layers (bottom first; a layer's number is its index) and the rules
// of play. The loader trims and re-types the level in place, so changes last for the run.
struct LevelConfig {
  LevelTag levelTag = LevelTag::normal;
  int levelLayersWidthRange = 17;
  int levelLayersHeightRange = 19;
  float levelZoomSize = 1;
  int TileBarSize = 7;
  int CachedTileBarSize = 8;
  int TileMatchCount = 3;
  int CacheFromBarSize = 1;
  int CacheFromGameSize = 3;
  int CreateTileBarSize = 8;
  bool goingToRandomizeBeforeStart = false;
  std::string initAnimationType = "Features.CoreGame.Script.HumbleObject.Animation.RandomAnimationPlayer";
  std::vector<int> numberOfSetOfPairs;
  bool HasCoin = false;
  bool HasLuckyPlant = false;
  int layerNumber = 0;
  std::vector<GridLayerModel> layers;

  int GetLayerNumber() const { return static_cast<int>(layers.size()); }
  int GetLevelTileNumber() const;
  // Drops an empty top layer, then the last tile of the top layer. Throws std::out_of_range when
  // there is no layer, or when the two top layers are both empty.
  void RemoveTopTile();
  const std::vector<GridLayerModel>& GetLayers() const { return layers; }
  void SetLayers(std::vector<GridLayerModel> value) { layers = std::move(value); }

  // Editing helpers for level tools; play never calls them.
  void AddNewLayer();
  // Appends empty layers up to layerNumber; never removes one, so a designer cannot lose tiles by
  // lowering the number.
  void SyncLayerList();
  std::vector<TileType> GetAllLevelTypes() const;
};

template <class J>
void to_json(J& j, const LevelConfig& c) {
  j = J{{"levelTag", c.levelTag},
        {"levelLayersWidthRange", c.levelLayersWidthRange},
        {"levelLayersHeightRange", c.levelLayersHeightRange},
        {"levelZoomSize", json_fields::Float(c.levelZoomSize)},
        {"TileBarSize", c.TileBarSize},
        {"CachedTileBarSize", c.CachedTileBarSize},
        {"TileMatchCount", c.TileMatchCount},
        {"CacheFromBarSize", c.CacheFromBarSize},
        {"CacheFromGameSize", c.CacheFromGameSize},
        {"CreateTileBarSize", c.CreateTileBarSize},
        {"goingToRandomizeBeforeStart", c.goingToRandomizeBeforeStart},
        {"initAnimationType", c.initAnimationType},
        {"numberOfSetOfPairs", c.numberOfSetOfPairs},
        {"HasCoin", c.HasCoin},
        {"HasLuckyPlant", c.HasLuckyPlant},
        {"layerNumber", c.layerNumber},
        {"layers", c.layers}};
}

template <class J>
void from_json(const J& j, LevelConfig& c) {
  json_fields::RequireObject(j, "LevelConfig");
  json_fields::Read(j, "levelTag", c.levelTag);
  json_fields::Read(j, "levelLayersWidthRange", c.levelLayersWidthRange);
  json_fields::Read(j, "levelLayersHeightRange", c.levelLayersHeightRange);
  json_fields::Read(j, "levelZoomSize", c.levelZoomSize);
  json_fields::Read(j, "TileBarSize", c.TileBarSize);
  json_fields::Read(j, "CachedTileBarSize", c.CachedTileBarSize);
  json_fields::Read(j, "TileMatchCount", c.TileMatchCount);
  json_fields::Read(j, "CacheFromBarSize", c.CacheFromBarSize);
  json_fields::Read(j, "CacheFromGameSize", c.CacheFromGameSize);
  json_fields::Read(j, "CreateTileBarSize", c.CreateTileBarSize);
  json_fields::Read(j, "goingToRandomizeBeforeStart", c.goingToRandomizeBeforeStart);
  json_fields::Read(j, "initAnimationType", c.initAnimationType);
  json_fields::Read(j, "numberOfSetOfPairs", c.numberOfSetOfPairs);
  json_fields::Read(j, "HasCoin", c.HasCoin);
  json_fields::Read(j, "HasLuckyPlant", c.HasLuckyPlant);
  json_fields::Read(j, "layerNumber", c.layerNumber);
  json_fields::Read(j, "layers", c.layers);
}

}  // namespace core_game
