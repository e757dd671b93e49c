#pragma once
#include "platform/engine/game_object.h"

namespace core_game {

// The level screen's music, looped for as long as the level is played.
class CoreGameMusicPlayer : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace core_game
