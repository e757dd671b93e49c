#pragma once
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"

namespace engine {
class RawImage;
}
namespace foundation {
class CoreGameContainer;
}

namespace content {

// The backdrops behind the board, one template per level theme and the default one.
void RegisterLevelBackgroundTemplates(engine::Assets& assets);

// The level screen's frame around the board: the backdrop of the level's theme under everything
// (`backgroundPlace`, the canvas's first child), the level number, the settings bar with its music and
// sound switches, the difficulty skin of the tile bar (`tileBarImage`), the settings and the powerup
// buttons, the counters' hiding, and the level's music. Built after the board, the powerup buttons and
// the bonus counters, whose pictures and counters it skins.
void BuildCoreGameHud(engine::GameObject& canvas, engine::GameObject& backgroundPlace,
                      engine::RawImage* tileBarImage, foundation::CoreGameContainer& container);

}  // namespace content
