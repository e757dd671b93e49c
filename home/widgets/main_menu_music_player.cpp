/*
 * Starts the menu theme as a task spawned on this component; without a sound manager it does
 * nothing.
 */
#include "home/widgets/main_menu_music_player.h"

#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"

namespace home {

void MainMenuMusicPlayer::PlayMainMenuMusic() {
  if (auto& sounds = foundation::FoundationServices::SoundManager())
    engine::Spawn(this, sounds->PlayMusicByType(foundation::SoundType::MainManuMainTheme, true));
}

}  // namespace home
