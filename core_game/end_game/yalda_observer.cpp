/*
 * Stores how long the event still has to run when a level is won, then passes the win on. The
 * victory runs as a spawned task that fetches the server time and then the event's end, each under
 * a time limit, and saves their difference as the sub-score. A std::exception on that path is
 * caught, so the win callback still runs.
 */
#include "core_game/end_game/yalda_observer.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "core_game/level_modes/yalda_event.h"
#include "foundation/clock/time_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/log.h"
#include "platform/engine/task_combinators.h"

namespace core_game {

std::function<engine::Task<int64_t>()>& YaldaObserver::OnlineEpochTime() {
  static std::function<engine::Task<int64_t>()> source = [] {
    return foundation::FoundationServices::TimeManager()->GetOnlineEpochTime();
  };
  return source;
}

std::function<engine::Task<std::optional<int64_t>>()>& YaldaObserver::EndActiveTime() {
  static std::function<engine::Task<std::optional<int64_t>>()> source = [] {
    return IYaldaEvent::Get().TryToGetEndActiveTime();
  };
  return source;
}

int32_t YaldaObserver::SubScore(int64_t now, std::optional<int64_t> end) {
  if (!end) return 0;
  // 25'500'000 ticks left give 25, and an end 1'500'000 ticks in the past gives -1. The clamp
  // works in 64 bits, before the cast narrows the value.
  const int64_t tenths = (*end - now) / kTicksPerSubScoreUnit;
  return static_cast<int32_t>(
      std::clamp<int64_t>(tenths, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void YaldaObserver::OnVictoryReceived() {
  engine::Spawn(HandleVictory());
}

engine::Task<> YaldaObserver::HandleVictory() {
  // Copied: the registry may be dropped (a new run) before the server answers.
  auto onWin = _onWinStreak;
  std::string error;
  try {
    // SaveSubScore is static, so nothing after the copy above touches this object.
    co_await SaveSubScore();
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) {
    foundation::PrefManager::SaveInt(LastTimeOfBestScoreKey, 0);
    engine::Debug::LogWarning("Yalda sub-score: " + error);
  }
  if (onWin) onWin();
}

namespace {

// The task's result, or an error once the limit has passed first (the task is then abandoned).
template <class T>
engine::Task<T> WithinLimit(engine::Task<T> task, const char* what) {
  const size_t winner =
      co_await engine::WhenAny(task, engine::WallClockDelay(YaldaObserver::kTimeLimitSeconds));
  // The winner is the index of the argument that finished first, and 1 is the delay.
  if (winner == 1) throw std::runtime_error(std::string(what) + " did not come in time");
  co_return co_await std::move(task);
}

}  // namespace

engine::Task<> YaldaObserver::SaveSubScore() {
  const int64_t now = co_await WithinLimit(OnlineEpochTime()(), "the server time");
  // Requested only once the server time has arrived, so the two limits add up: a win can wait
  // about 5 seconds.
  const std::optional<int64_t> end = co_await WithinLimit(EndActiveTime()(), "the event's end time");
  foundation::PrefManager::SaveInt(LastTimeOfBestScoreKey, SubScore(now, end));
}

}  // namespace core_game
