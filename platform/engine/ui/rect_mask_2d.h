#pragma once
#include "platform/engine/game_object.h"

namespace engine {

// Clips the children to this object's rect, without needing a graphic of its own.
class RectMask2D : public Component {};

}  // namespace engine
