#pragma once
#include "platform/engine/assets.h"

namespace content {

// The tile view "Base-Tile": the plate, its shadow (in a fading group), the face and the lucky-plant
// cover, sized so that a tile spans two board cells at zoom 1.
void RegisterBaseTileTemplate(engine::Assets& assets);

}  // namespace content
