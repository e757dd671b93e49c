/*
 * Runs the lucky-plant cycle against an end time kept in the preferences. Waking turns the
 * configured length into ticks and arms a timer for the stored end, first starting a cycle if none
 * is stored or closing one that has run out. When the timer fires, the track is emptied, the next
 * end is stored and the timer is armed again.
 */
#include "home/lucky_plant/lucky_plant_button_activator.h"

#include <algorithm>
#include <limits>

#include "foundation/clock/time_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/format_error.h"
#include "home/counters/player_home_data_updater.h"
#include "home/lucky_plant/lucky_plant_config.h"
#include "home/services/home_services.h"

namespace home {

using foundation::FoundationServices;

void LuckyPlantButtonActivator::Awake() {
  const int64_t seconds = LuckyPlantConfig::Get()->eventDurationInSeconds;
  // The cap keeps the product within half of the int64 range, leaving room to add the current
  // time. A cycle of 86,400 seconds gives 864,000,000,000 ticks.
  _luckyCycleDurationTicks =
      std::min(seconds, std::numeric_limits<int64_t>::max() / (2 * TicksPerSecond)) * TicksPerSecond;
  SetupLuckyTimer();
}

void LuckyPlantButtonActivator::SetupLuckyTimer() {
  const int64_t now = FoundationServices::TimeManager()->GetEpochTime();
  int64_t end = 0;
  try {
    end = foundation::PrefManager::LoadLong(LuckyTimerId, 0);
  } catch (const foundation::FormatError&) {
    // An unreadable end counts as none stored: a new cycle begins below and the track keeps its
    // progress.
    end = 0;
  }
  if (end <= 0) {
    end = now + _luckyCycleDurationTicks;
    foundation::PrefManager::SaveLong(LuckyTimerId, end);
  } else if (now >= end) {
    // However many cycles were missed, the track is emptied once and a whole cycle starts now.
    EndCycle(now);
    // The same sum EndCycle has just stored, so timer and store agree. With a length of 100, an
    // end of 100 and a now of 350, the next end is 450, not 400.
    end = now + _luckyCycleDurationTicks;
  }
  foundation::TimerManager& timers = *FoundationServices::TimerManager();
  // This method runs again after each cycle, so the timer held under this id is dropped before a
  // new one is set.
  timers.RemoveTimer(LuckyTimerId);
  engine::Ref<LuckyPlantButtonActivator> self(this);
  timers.SetTimer(LuckyTimerId, end, [self] {
    // A timer that fires after the home screen is gone leaves the catch-up to its next creation.
    if (LuckyPlantButtonActivator* activator = self.Get()) activator->OnLuckyTimerComplete();
  });
  if (foundation::PersianDigitalTimerView* view = timerView.Get()) view->UpdateTimer(LuckyTimerId);
}

void LuckyPlantButtonActivator::OnLuckyTimerComplete() {
  EndCycle(FoundationServices::TimeManager()->GetEpochTime());
  // Reads back the end saved a moment ago and, as that lies ahead, only arms the timer.
  SetupLuckyTimer();
}

void LuckyPlantButtonActivator::EndCycle(int64_t now) {
  // Opened before the first write, so that an emptied track is not stored without its new end,
  // which would have the same cycle ended twice.
  foundation::PrefManager::Transaction cycle;
  // The reset goes through the HUD when there is one; otherwise the stored step and points are
  // cleared directly.
  if (PlayerHomeDataUpdater* hud = HomeServices::PlayerHomeDataUpdater().Get()) {
    hud->ResetLuckyData();
  } else {
    LuckyPlantProgress::SetActiveStep(0);
    LuckyPlantProgress::SetPoints(0);
  }
  foundation::PrefManager::SaveLong(LuckyTimerId, now + _luckyCycleDurationTicks);
}

}  // namespace home
