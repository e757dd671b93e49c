#pragma once
#include <memory>

#include "platform/engine/game_object.h"

namespace core_game {
class LevelManager;
}

namespace live_ops {

// In the core-game scene, after its container: the progress trackers listen to this scene's level.
class EventProgressTrackController : public engine::Component {
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The level this scene started the trackers on. A next level's scene is built before this one goes
  // and has already moved the trackers to its own level; this one then leaves them alone.
  std::weak_ptr<core_game::LevelManager> _level;
};

// In the main-menu scene: the progress popups the last level earned.
class EventProgressShowController : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace live_ops
