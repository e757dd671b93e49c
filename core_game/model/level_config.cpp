/*
 * Counts, trims and extends a level's layer stack, working directly on the layers so that a change
 * shows in the next count.
 */
#include "core_game/model/level_config.h"

#include <algorithm>
#include <stdexcept>

namespace core_game {

int LevelConfig::GetLevelTileNumber() const {
  int count = 0;
  for (const auto& layer : layers) count += static_cast<int>(layer.tiles.size());
  return count;
}

void LevelConfig::RemoveTopTile() {
  if (layers.empty()) throw std::out_of_range("RemoveTopTile: the level has no layers");
  // At most one empty layer is dropped: tile counts of 3, 0 become 2, while 3, 0, 0 loses its top
  // layer and then throws.
  if (layers.back().tiles.empty()) layers.pop_back();
  if (layers.empty() || layers.back().tiles.empty())
    throw std::out_of_range("RemoveTopTile: no tile left in the two top layers");
  layers.back().tiles.pop_back();
}

void LevelConfig::AddNewLayer() {
  layers.emplace_back(levelLayersWidthRange, levelLayersHeightRange);
}

void LevelConfig::SyncLayerList() {
  while (GetLayerNumber() < layerNumber) AddNewLayer();
}

// Types come in order of first appearance, from the bottom layer up.
std::vector<TileType> LevelConfig::GetAllLevelTypes() const {
  std::vector<TileType> types;
  for (const auto& layer : layers)
    for (const auto& tile : layer.tiles)
      if (std::find(types.begin(), types.end(), tile.tileType) == types.end()) types.push_back(tile.tileType);
  return types;
}

}  // namespace core_game
