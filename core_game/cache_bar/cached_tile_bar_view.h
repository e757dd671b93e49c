#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"

namespace core_game {

// The cache bar on screen: one row of columns 130 units apart from -455. A tile of a further row is
// drawn where the tile of the same column in the first row is.
class CachedTileBarView : public engine::Component {
 public:
  static constexpr float kColumnStep = 130;
  static constexpr float kFirstColumnX = -455;

  engine::Ref<engine::RectTransform> cachedTileBar;

  // Makes the tile a child of the row, keeping its place in the world.
  void AddToTileBar(engine::RectTransform& tile);
  // Stops the tile's tweens and moves it to column `column`, on unscaled time.
  engine::Tween MoveIntoBar(engine::RectTransform& tile, int column);
};

// Sizes the row's backing rectangle once the scene has its settings and its level: as wide as
// TileBarSize slots of tileBarXStep, its height kept.
class CacheBarScaler : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> barRectTransform;

 protected:
  void Awake() override;
};

}  // namespace core_game
