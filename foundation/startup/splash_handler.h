#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// The start-up sequence of the boot scene. Minimal for now: once the boot scene has been created it
// switches to the main menu behind the loading screen (fade-in 0.5 s, no hold, fade-out 0.5 s); the
// services, splash video and online steps before that switch come later.
class SplashHandler : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace foundation
