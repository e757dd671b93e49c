#pragma once
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"

namespace foundation {
class CoreGameContainer;
}

namespace content {

// The flying pieces of the bonus counters: "ShootingCoin" and "FlyingLuckyPlant".
void RegisterBonusPieceTemplates(engine::Assets& assets);

// The coin and lucky-plant counters at the top of the core-game screen, published through `container`,
// and the controller that starts the tally. Built after the board, whose controller loads the level the
// counters read, and so that the pieces fly above the board. Registers the piece templates when needed.
void BuildBonusCounters(engine::GameObject& canvas, foundation::CoreGameContainer& container);

}  // namespace content
