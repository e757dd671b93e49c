#pragma once
#include <string>

#include "platform/engine/game_object.h"

namespace engine {
class Image;
}

namespace live_ops {

// One racer's figure: a picture in a frame.
class WinStreakPlayerProfile : public engine::Component {
 public:
  engine::Ref<engine::Image> avatarImage;
  engine::Ref<engine::Image> avatarFrameImage;

  // Sprite keys; a key without a picture leaves that picture as it was (and says so in the log).
  void Setup(const std::string& avatar, const std::string& avatarFrame);
  // The player's own picture and frame, by the keys in the player data.
  void SetupAsPlayer();
};

}  // namespace live_ops
