#pragma once
#include <cstdint>

#include "platform/engine/game_object.h"

namespace foundation {
class PersianDigitalTimerView;
}

namespace home {

// The lucky-plant cycle on the home screen: the track lives one cycle from its start and then starts
// again from step 0 with no points. The cycle's end is kept in the store, so a cycle that ended while
// the home screen was not shown is caught up, once, when it is next created.
class LuckyPlantButtonActivator : public engine::Component {
 public:
  static constexpr const char* LuckyTimerId = "LuckyHudTimer";
  static constexpr int64_t TicksPerSecond = 10'000'000;

  engine::Ref<foundation::PersianDigitalTimerView> timerView;

  // Arms the cycle timer, first ending a cycle that is over.
  void SetupLuckyTimer();
  // The timer's action: ends the cycle and starts the next.
  void OnLuckyTimerComplete();

  int64_t cycleTicks() const { return _luckyCycleDurationTicks; }

 protected:
  void Awake() override;

 private:
  // Empties the track and stores the end of the cycle that starts now, as one commit.
  void EndCycle(int64_t now);

  int64_t _luckyCycleDurationTicks = 0;
};

}  // namespace home
