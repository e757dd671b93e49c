#pragma once
#include "platform/engine/game_object.h"

namespace engine {

// Clips the children to this object's rect. The graphic on the mask's own object is drawn only when
// `showMaskGraphic` is on, but it still catches pointer events either way.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

}  // namespace engine
