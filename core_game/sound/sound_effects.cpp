#include "core_game/sound/sound_effects.h"

namespace core_game {

// The game's sound manager does not play effects yet; until it does, every effect is silent and its
// start is at once.
engine::Task<> SoundEffects::Play(foundation::SoundType type) {
  co_return;
}

}  // namespace core_game
