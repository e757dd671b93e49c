/*
 * Requests the main theme from the sound manager as the component wakes, in a task owned by this
 * component.
 */
#include "core_game/hud/core_game_music_player.h"

#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"

namespace core_game {

void CoreGameMusicPlayer::Awake() {
  engine::Spawn(this, foundation::FoundationServices::SoundManager()->PlayMusicByType(
                          foundation::SoundType::CoreGameMainTheme, true));
}

}  // namespace core_game
