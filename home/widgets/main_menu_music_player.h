#pragma once
#include "platform/engine/game_object.h"

namespace home {

// Plays the main menu's theme, looped, once the menu is made.
class MainMenuMusicPlayer : public engine::Component {
 public:
  void PlayMainMenuMusic();

 protected:
  void Awake() override { PlayMainMenuMusic(); }
};

}  // namespace home
