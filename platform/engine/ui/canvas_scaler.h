#pragma once
#include "platform/engine/game_object.h"

namespace engine {

// Records how the designer's reference resolution maps to the window. The engine keeps every root
// canvas at the reference size and the platform layer scales the whole picture, so these fields are
// read by the window code only.
class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
};

}  // namespace engine
