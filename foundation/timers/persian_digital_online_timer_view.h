#pragma once
#include <string>

#include "foundation/timers/i_online_timer_view.h"
#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/text.h"

namespace foundation {

// Shows the time left of a named timer on the server clock as Persian text, refreshed every server
// second. Waits for the server clock and for the timer as long as either is missing.
class PersianDigitalOnlineTimerView : public engine::Component, public IOnlineTimerView {
 public:
  engine::Ref<engine::Text> timerText;

  void UpdateOnlineTimer(const std::string& timerType) override;
  void StopOnlineTimer(const std::string& timerType) override;

 protected:
  void OnDestroy() override;

  bool _hasUpdatedTimer = false;
  std::string _timerType;

 private:
  void RenderTimer();
  engine::Task<> RenderWhenRegistered();
  bool _waitingForTimer = false;
  // One per view whatever the number of shows; it goes with the view.
  Subscription _secondSubscription;
};

}  // namespace foundation
