/*
 * Records a tile and then sees that its type has a picture. The entry goes in first, so it stays
 * in the table when the catalogue lookup or the picture load throws.
 */
#include "core_game/model/tile_data_model_repo.h"

#include <stdexcept>

namespace core_game {

void TileDataModelRepo::AddToTileStateCollection(const TileStateKey& key, const TileStateValue& value,
                                                 const TileRepo& tileRepo, const SpriteLoader& loadSprite) {
  TileStateCollection.Add(key, value);
  TileType type = TileStateCollection.Back().value.type;
  // A type whose picture is held skips both the lookup and the load.
  if (TileSpriteCollection.count(type)) return;
  const TileConfig& config = tileRepo.GetTileConfig(type);
  if (!loadSprite) return;
  auto sprite = loadSprite(config.spriteKey);
  if (!sprite) throw std::runtime_error("Tile picture \"" + config.spriteKey + "\" could not be loaded");
  TileSpriteCollection[type] = std::move(sprite);
}

}  // namespace core_game
