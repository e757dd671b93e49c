/*
 * Turns each server-clock second into a redraw of one label. UpdateOnlineTimer stores the timer's
 * name, draws at once and subscribes; every tick then reaches RenderTimer, which spawns a
 * coroutine that waits, computes and writes the text. The _waitingForTimer flag is shared between
 * ticks and coroutine.
 */
#include "foundation/timers/persian_digital_online_timer_view.h"

#include <algorithm>

#include "foundation/clock/time_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/time_utils.h"

namespace foundation {

void PersianDigitalOnlineTimerView::UpdateOnlineTimer(const std::string& timerType) {
  _hasUpdatedTimer = true;
  _timerType = timerType;
  RenderTimer();
  // Showing again replaces the earlier subscription rather than adding a second one.
  _secondSubscription = FoundationServices::TimeManager()->OnEachServerTimeSecondSyncAction.Subscribe(
      [view = engine::Ref<PersianDigitalOnlineTimerView>(this)] {
        if (view) view->RenderTimer();
      });
}

void PersianDigitalOnlineTimerView::StopOnlineTimer(const std::string&) {
  if (!_hasUpdatedTimer) return;
  _secondSubscription.Unsubscribe();
}

void PersianDigitalOnlineTimerView::OnDestroy() {
  _secondSubscription.Unsubscribe();
}

void PersianDigitalOnlineTimerView::RenderTimer() {
  // Ticks that arrive while a render is still waiting are dropped, so waits do not pile up.
  if (!_hasUpdatedTimer || _waitingForTimer) return;
  engine::Spawn(this, RenderWhenRegistered());
}

engine::Task<> PersianDigitalOnlineTimerView::RenderWhenRegistered() {
  _waitingForTimer = true;
  auto registered = [this] { return FoundationServices::TimerManager()->HasOnlineTimer(_timerType); };
  // The condition reads _timerType at each test, so a pending wait follows a name changed by a
  // later UpdateOnlineTimer.
  co_await AsyncUtils::WaitUntil(registered);
  const int64_t now = co_await FoundationServices::TimeManager()->GetOnlineEpochTime();
  _waitingForTimer = false;
  // GetOnlineTimerFinishTime throws for an unregistered name, hence this second test after the
  // await.
  if (!FoundationServices::TimerManager()->HasOnlineTimer(_timerType))
    co_return;  // fired while the clock was awaited
  // A deadline already passed shows as zero; one 50,000,000 ticks ahead shows as 5 seconds.
  const int64_t left =
      std::max<int64_t>(0, FoundationServices::TimerManager()->GetOnlineTimerFinishTime(_timerType) - now);
  if (engine::Text* text = timerText.Get())
    text->text = LocalizationUtils::ToPersianNumbers(TimeUtils::PersianNameTimeSpanToString(TimeSpan::FromTicks(left)));
}

}  // namespace foundation
