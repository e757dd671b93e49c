#pragma once
#include "platform/engine/game_object.h"

namespace foundation {
class CoreGameContainer;
}

namespace engine {
class RawImage;
}

namespace content {

struct CoreGameBoardParts {
  // Behind the tile bar, for the level's skin.
  engine::RawImage* tileBarImage;
};

// The playing field of the core-game scene under `canvas`: the board in the middle of the frame, wired
// into the scene's container, and the level controller that starts the level. The container must have
// been created before.
CoreGameBoardParts BuildCoreGameBoard(engine::GameObject& canvas, foundation::CoreGameContainer& container);

}  // namespace content
