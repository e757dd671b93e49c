#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// The input-event system's object. One for the whole run: the boot scene makes one each time it loads,
// and every copy after the first goes at once.
class EventSystemHandler : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace foundation
