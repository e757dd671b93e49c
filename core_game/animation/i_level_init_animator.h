#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace core_game {

// How the tiles of a level come onto the board. A level names its animator by full class name
// (LevelConfig::initAnimationType); each tile view starts it when it takes its cell and does not wait
// for it, so an intro never gates play.
class ILevelInitAnimator {
 public:
  virtual ~ILevelInitAnimator() = default;
  // Done when the tile has landed. `x` and `y` are the tile's cell (the layer's centre is (0, 0)).
  virtual engine::Task<> Execute(engine::Ref<engine::RectTransform> transform, int x, int y,
                                 int layerNumber) = 0;
};

}  // namespace core_game
