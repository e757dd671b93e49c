#pragma once
#include "foundation/sound/sound_type.h"
#include "platform/engine/task.h"

namespace core_game {

// The core game's way to play an effect: completes once the effect has started. A sound that cannot
// be played is logged and stays silent, so no tap, match or powerup flow is ever stopped by one.
class SoundEffects {
 public:
  static engine::Task<> Play(foundation::SoundType type);
};

}  // namespace core_game
