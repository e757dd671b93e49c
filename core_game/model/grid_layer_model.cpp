/*
 * Copies a layer's tiles into a new list, so edits there leave the layer unchanged.
 */
#include "core_game/model/grid_layer_model.h"

namespace core_game {

std::vector<TileDataModel> GridLayerModel::GetCloneTiles() const {
  std::vector<TileDataModel> clones;
  clones.reserve(tiles.size());
  for (const auto& t : tiles) clones.push_back(t.Clone());
  return clones;
}

}  // namespace core_game
