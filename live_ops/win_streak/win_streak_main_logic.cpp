/*
 * Turns end-of-level notices into a stored step count and two flags: a step waits to be shown, and
 * the streak held or broke. The observer's callbacks and the public tracking methods all go
 * through CountStep, so the count and the flags change together. The event config is fetched once,
 * in the constructor, and without it the step lookup and the win check answer false.
 */
#include "live_ops/win_streak/win_streak_main_logic.h"

#include <algorithm>

#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "core_game/services/core_game_services.h"
#include "foundation/prefs/pref_manager.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/win_streak/win_streak_token_generator.h"
#include "platform/engine/log.h"

namespace live_ops {

using foundation::PrefManager;

WinStreakMainLogic::WinStreakMainLogic() {
  engine::Debug::Log("WinStreak Main Logic");
  // The lambdas copy this pointer rather than capture this, which would dangle once the object is
  // gone.
  std::shared_ptr<State> state = _state;
  _observer = std::make_shared<core_game::WinStreakObserver>([state] { CountStep(*state, true); },
                                                             [state] { CountStep(*state, false); });
  _winStreakEventConfig = ActiveEventConfig<WinStreakEventConfig>();
  if (std::shared_ptr<core_game::EndGameNotifier> notifier = core_game::CoreGameServices::EndGameNotifier()) {
    notifier->AttachWinObserver(_observer);
    notifier->AttachLoseObserver(_observer);
  }
  engine::Debug::Log("Start win streak logic");
}

WinStreakMainLogic::~WinStreakMainLogic() = default;

std::shared_ptr<WinStreakMainLogic>& WinStreakMainLogic::Slot() {
  static std::shared_ptr<WinStreakMainLogic> slot;
  return slot;
}

int WinStreakMainLogic::StepCount() {
  // A negative stored value reads as 0, so the next step is saved as 1.
  return std::max(0, PrefManager::LoadInt(WinStreakTokenGenerator::SequenceWinCountToken(), 0));
}

// A loss moves the count on just as a win does: from 2, either one saves 3, and only keepWinStreak
// tells them apart. After two levels without a popup in between, the flag holds the later result.
void WinStreakMainLogic::CountStep(State& state, bool won) {
  PrefManager::SaveInt(WinStreakTokenGenerator::SequenceWinCountToken(), StepCount() + 1);
  state.shouldUpdateState = true;
  state.keepWinStreak = won;
}

void WinStreakMainLogic::TrackWinStreak() {
  CountStep(*_state, true);
}
void WinStreakMainLogic::OnWinStreakBreak() {
  CountStep(*_state, false);
}

// Marks a step as waiting without counting one, unlike the two methods above.
void WinStreakMainLogic::UpdateState(bool keepWinStreak) {
  _state->shouldUpdateState = true;
  _state->keepWinStreak = keepWinStreak;
}

bool WinStreakMainLogic::IsStateExist(WinStreakStepData& stepData) const {
  return _winStreakEventConfig && _winStreakEventConfig->TryToGetWinStreakData(StepCount(), stepData);
}

bool WinStreakMainLogic::CheckWin(int lastStepId) const {
  return _winStreakEventConfig && lastStepId >= _winStreakEventConfig->maxSteps;
}

}  // namespace live_ops
