#pragma once
#include <memory>

#include "live_ops/events/duel_event_config.h"
#include "platform/engine/game_object.h"

namespace engine {
class Button;
}
namespace foundation {
class PersianDigitalTimerView;
}

namespace live_ops {

class DuelMainPopup;

// The duel's home-screen button: the event's time left, or the running duel's once one runs; the dot
// until the player first starts a duel; the duel popup on a tap.
class DuelHudButtonHandler : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<foundation::PersianDigitalTimerView> timerView;
  engine::Ref<engine::GameObject> NotifIcon;

  void SetupTimer();
  void SetTimerToDuelRemainingTime();
  void NotifEnable();
  void NotifDisable();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::shared_ptr<DuelEventConfig> _duelEventConfig;
  // The popup a tap opened, so that a second tap before it has gone opens no second one.
  engine::Ref<DuelMainPopup> _opened;
};

}  // namespace live_ops
