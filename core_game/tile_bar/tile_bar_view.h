#pragma once
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"

namespace core_game {

// The tile bar on screen: the rectangle the used tiles fly into, and where each slot lies on it.
class TileBarView : public engine::Component {
 public:
  // Seconds a tile takes to reach its slot.
  static constexpr float kMoveSeconds = 0.37f;

  engine::Ref<engine::RectTransform> tileBar;
  // The wells the tiles sit in, one a slot: as many show, at their slots, as the bar has slots now
  // (TileBarSize), so the plus-one powerup's extra slot appears with it.
  std::vector<engine::Ref<engine::RectTransform>> slotWells;

  // Makes the tile a child of the bar, keeping its place in the world.
  void AddToTileBar(engine::RectTransform& tile);
  // Stops the tile's tweens and moves it to slot `slot` (0 = leftmost), on unscaled time.
  engine::Tween MoveIntoBar(engine::RectTransform& tile, int slot);
  // The slot's position in the bar: slots step tileBarXStep + TileBarOffset apart, centred on the bar
  // for CreateTileBarSize slots; later slots go on at the same step.
  static engine::Vec2 SlotPosition(int slot, int tileBarXStep, float tileBarOffset, int createTileBarSize);
  engine::RectTransform* GetTileBarRect() const { return tileBar.Get(); }

 protected:
  void LateUpdate() override;
};

struct LevelConfig;

// Sizes the bar's backing rectangle, once the scene has its settings and then its level: as wide as
// CachedTileBarSize slots of tileBarXStep, its height kept.
class TileBarScaler : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> barRectTransform;

  // Waits, testing once a frame, for the scene's settings and then its level, then makes `bar` as wide
  // as slots(level) × tileBarXStep.
  static engine::Task<> SizeToLevel(engine::Ref<engine::RectTransform> bar, int (*slots)(const LevelConfig&));

 protected:
  void Awake() override;
};

}  // namespace core_game
