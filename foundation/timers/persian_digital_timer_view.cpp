/*
 * Redraws one label on every second of the local clock. UpdateTimer must come first: it stores the
 * name and sets the flag without which RenderTimer and StopTimer do nothing. Drawing happens in a
 * coroutine, because the timer may be registered only after the view is shown.
 */
#include "foundation/timers/persian_digital_timer_view.h"

#include <algorithm>

#include "foundation/clock/time_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/time_utils.h"

namespace foundation {

void PersianDigitalTimerView::UpdateTimer(const std::string& timerType) {
  _hasUpdatedTimer = true;
  _timerType = timerType;
  RenderTimer();
  // Showing again replaces the earlier subscription rather than adding a second one.
  _secondSubscription = FoundationServices::TimeManager()->OnEachSecondSyncAction.Subscribe(
      [view = engine::Ref<PersianDigitalTimerView>(this)] {
        if (view) view->RenderTimer();
      });
}

// The name is ignored, as the view follows one timer at a time.
void PersianDigitalTimerView::StopTimer(const std::string&) {
  if (!_hasUpdatedTimer) return;
  _secondSubscription.Unsubscribe();
}

void PersianDigitalTimerView::OnDestroy() { StopTimer(_timerType); }

void PersianDigitalTimerView::RenderTimer() {
  if (!_hasUpdatedTimer || _waitingForTimer) return;
  // Owned by this view: a wait still pending when the view goes ends with it.
  engine::Spawn(this, RenderWhenRegistered());
}

// The flag is raised before the first await, so ticks during the wait spawn no second coroutine.
engine::Task<> PersianDigitalTimerView::RenderWhenRegistered() {
  _waitingForTimer = true;
  auto registered = [this] { return FoundationServices::TimerManager()->HasTimer(_timerType); };
  co_await AsyncUtils::WaitUntil(registered);
  // No await follows, so the finish time and the clock are read in one go, with no second HasTimer
  // test.
  _waitingForTimer = false;
  // Both values are in ticks; a timer past its deadline but not yet fired shows zero.
  const int64_t left =
      std::max<int64_t>(0, FoundationServices::TimerManager()->GetTimerFinishTime(_timerType) -
                               FoundationServices::TimeManager()->GetEpochTime());
  if (engine::Text* text = timerText.Get())
    text->text = LocalizationUtils::ToPersianNumbers(TimeUtils::PersianNameTimeSpanToString(TimeSpan::FromTicks(left)));
}

}  // namespace foundation
