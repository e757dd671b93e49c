#pragma once
#include <string>

#include "foundation/timers/i_timer_view.h"
#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/text.h"

namespace foundation {

// Shows the time left of a named local timer as Persian text ("۱:۲:۵", "۱ روز "), refreshed every
// second of the local clock. A timer that does not exist yet is waited for, once per frame.
class PersianDigitalTimerView : public engine::Component, public ITimerView {
 public:
  engine::Ref<engine::Text> timerText;

  void UpdateTimer(const std::string& timerType) override;
  void StopTimer(const std::string& timerType) override;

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
