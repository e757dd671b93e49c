#include "foundation/clock/time_manager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "foundation/clock/server_time_response.h"
#include "foundation/clock/server_time_source.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/format_error.h"
#include "platform/engine/log.h"

namespace foundation {
namespace {
std::function<int64_t()>& DeviceClock() {
  static std::function<int64_t()> clock;
  return clock;
}
}  // namespace

TimeManager::TimeManager() = default;

TimeManager::~TimeManager() {
  *_alive = false;
  for (auto& loop : _onlineLoops) loop.Cancel();
}

void TimeManager::SetDeviceClock(std::function<int64_t()> clock) { DeviceClock() = std::move(clock); }

int64_t TimeManager::DeviceUtcTicks() {
  return DeviceClock() ? DeviceClock()() : DateTime::UtcNow().Ticks();
}

void TimeManager::InitTime() {
  if (_initialized) return;
  _epochTime = std::max(LoadTime(), DeviceUtcTicks());
  _initialized = true;
  TryInitOnlineTimer();
}

int64_t TimeManager::LoadTime() {
  try {
    return PrefManager::LoadLong(timeKey, 0);
  } catch (const FormatError& e) {
    // A damaged saved clock must not stop the game's clock for good: the device's time is the best
    // guess left.
    engine::Debug::LogWarning(std::string("the saved game clock cannot be read, the device time is used: ") +
                              e.what());
    return 0;
  }
}

int64_t TimeManager::GetEpochTime() {
  InitTime();
  return _epochTime;
}

DateTime TimeManager::GetDateTime() {
  InitTime();
  return DateTime(_epochTime, DateTimeKind::Utc);
}

engine::Task<int64_t> TimeManager::GetOnlineEpochTime() {
  TryInitOnlineTimer();
  std::shared_ptr<bool> alive = _alive;
  // A named condition: g++ 12 destroys a capturing lambda written inside the co_await expression twice.
  auto known = [this, alive] { return *alive && _onlineInitialized; };
  co_await AsyncUtils::WaitUntil(known);
  co_return _onlineEpochTime;
}

engine::Task<DateTime> TimeManager::GetOnlineDateTime() {
  const int64_t ticks = co_await GetOnlineEpochTime();
  co_return DateTime(ticks, DateTimeKind::Utc);
}

void TimeManager::SyncTimePerSecond() {
  // Both clocks move before any callback runs, so a callback that throws (or replaces this clock) can
  // leave neither of them a second behind the other.
  _epochTime += TimeSpan::TicksPerSecond;
  const bool online = _onlineInitialized;
  if (online) _onlineEpochTime += TimeSpan::TicksPerSecond;
  std::shared_ptr<bool> alive = _alive;
  std::exception_ptr failed;
  try {
    OnEachSecondSyncAction.Invoke();
  } catch (...) {
    failed = std::current_exception();
  }
  if (*alive && online) OnEachServerTimeSecondSyncAction.Invoke();
  if (failed) std::rethrow_exception(failed);
}

void TimeManager::SyncOnlineTimePerSecond() {
  _onlineEpochTime += TimeSpan::TicksPerSecond;
  OnEachServerTimeSecondSyncAction.Invoke();
}

void TimeManager::SaveTime() { PrefManager::SaveLong(timeKey, _epochTime); }

void TimeManager::TryInitOnlineTimer() {
  std::erase_if(_onlineLoops, [](const engine::TaskHandle& loop) { return !loop.IsRunning(); });
  engine::TaskHandle loop = engine::Spawn(OnlineTimerLoop());
  if (loop.IsRunning()) _onlineLoops.push_back(std::move(loop));
}

engine::Task<> TimeManager::OnlineTimerLoop() {
  if (_onlineInitialized) co_return;
  // Every loop asks until it hears back itself, even when another loop has learnt the time meanwhile;
  // a later answer simply carries a later time.
  const ServerTimeSource server = ServerTimeSource::Get();
  if (!server.isReachable || !server.fetchTime) co_return;
  while (!co_await server.isReachable(kHealthTimeout)) co_await AsyncUtils::WaitForSecondsAsync(kRetryDelay);
  std::optional<ServerTimeResponse> answer = co_await server.fetchTime();
  if (!answer) co_return;
  _onlineInitialized = true;
  _onlineEpochTime = answer->server_time;
}

}  // namespace foundation
