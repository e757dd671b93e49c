#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "core_game/model/tile_repo.h"
#include "core_game/model/tile_state_table.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/texture.h"

namespace core_game {

// The state of the level being played; one per core-game scene.
class TileDataModelRepo {
 public:
  // A blocking picture load by asset key.
  using SpriteLoader = std::function<std::shared_ptr<engine::Sprite>(const std::string& key)>;

  TileStateTable TileStateCollection;
  // The tile views by cell and layer, filled as views take their cells. Handles, so a view destroyed
  // after its match reads as absent rather than dangling.
  std::unordered_map<TileStateKey, engine::Ref<engine::Component>> TileHandlerCollection;
  // Pictures already loaded for this level.
  std::map<TileType, std::shared_ptr<engine::Sprite>> TileSpriteCollection;
  float GameXScale = 0;
  float GameYScale = 0;

  // Adds one entry, then loads the picture of its type unless one is held already. Throws
  // std::invalid_argument for a second tile on a cell and layer, std::out_of_range for a type the
  // catalogue lacks. Without a loader the type is still checked but no picture is kept.
  void AddToTileStateCollection(const TileStateKey& key, const TileStateValue& value,
                                const TileRepo& tileRepo, const SpriteLoader& loadSprite);
};

}  // namespace core_game
