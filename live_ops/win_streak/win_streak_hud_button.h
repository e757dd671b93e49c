#pragma once
#include <memory>

#include "live_ops/win_streak/win_streak_event_config.h"
#include "platform/engine/game_object.h"

namespace engine {
class Button;
}
namespace foundation {
class PersianDigitalTimerView;
}

namespace live_ops {

class WinStreakPopup;

// The win streak's home-screen button: the time left, the popup on a tap, and the popup by itself
// once after each finished level.
class WinStreakHudButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<foundation::PersianDigitalTimerView> timerView;

  void TryToOpenWinStreakPopup();

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::shared_ptr<WinStreakEventConfig> _winStreakEventConfig;
  // The popup a tap opened, so that a second tap before it has gone opens no second one.
  engine::Ref<WinStreakPopup> _opened;
};

}  // namespace live_ops
