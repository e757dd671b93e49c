#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// Readies the loading manager when the boot scene is created.
class LoadingInitializer : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace foundation
