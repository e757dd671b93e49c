#pragma once
#include <memory>

#include "live_ops/win_streak/win_streak_event_config.h"

namespace core_game {
class WinStreakObserver;
}

namespace live_ops {

// Counts a step for every finished main-progression level, whether or not a run is under way, and
// remembers that the popup has a step to show. One per app run; it outlives restarts, and its
// observer stays attached to the end-of-level notifier for good.
class WinStreakMainLogic {
 public:
  WinStreakMainLogic();
  ~WinStreakMainLogic();
  WinStreakMainLogic(const WinStreakMainLogic&) = delete;
  WinStreakMainLogic& operator=(const WinStreakMainLogic&) = delete;

  // Where the app keeps its one instance (MainContainer hands this slot out).
  static std::shared_ptr<WinStreakMainLogic>& Slot();

  void TrackWinStreak();
  void OnWinStreakBreak();
  void UpdateState(bool keepWinStreak);
  // The step data of the current step count.
  bool IsStateExist(WinStreakStepData& stepData) const;
  bool CheckWin(int lastStepId) const;
  void Setup() {}

  bool ShouldUpdateState() const { return _state->shouldUpdateState; }
  void SetShouldUpdateState(bool value) { _state->shouldUpdateState = value; }
  bool keepWinStreak() const { return _state->keepWinStreak; }
  const std::shared_ptr<WinStreakEventConfig>& Config() const { return _winStreakEventConfig; }

  // The steps taken in the current run (0 when none is stored).
  static int StepCount();

 private:
  // Shared with the observer, which may outlive this object.
  struct State {
    bool shouldUpdateState = false;
    bool keepWinStreak = false;
  };
  static void CountStep(State& state, bool won);

  std::shared_ptr<State> _state = std::make_shared<State>();
  std::shared_ptr<WinStreakEventConfig> _winStreakEventConfig;
  std::shared_ptr<core_game::WinStreakObserver> _observer;
};

}  // namespace live_ops
