#pragma once
#include "platform/engine/game_object.h"

namespace engine {

// Its presence (active and enabled) on a canvas lets the event system hit that canvas's graphics.
// Graphics of a nested canvas need a raycaster on that nested canvas.
class GraphicRaycaster : public Component {};

}  // namespace engine
