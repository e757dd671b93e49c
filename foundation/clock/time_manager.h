#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/utils/date_time.h"
#include "foundation/utils/notification.h"
#include "platform/engine/task.h"

namespace foundation {

// The game's two clocks, in 100-ns ticks since 0001-01-01 UTC. The local clock starts at the later of
// the clock saved at the last quit and the device's time, then moves only by whole seconds of the
// engine's fixed-step time (TimeTrackingController), so setting the device clock back never moves it
// backwards. The server clock exists once the game server has told its time, and then moves on the
// same tick.
class TimeManager {
 public:
  static constexpr const char* timeKey = "Time";

  TimeManager();
  ~TimeManager();
  TimeManager(const TimeManager&) = delete;
  TimeManager& operator=(const TimeManager&) = delete;

  // After each local-clock second, then (once the server clock is known) after each server second.
  Notification OnEachSecondSyncAction;
  Notification OnEachServerTimeSecondSyncAction;

  // Once: the later of the saved clock and the device's time, then the first attempt to learn the
  // server's time (not awaited). A saved clock that cannot be read counts as absent.
  void InitTime();
  int64_t GetEpochTime();
  DateTime GetDateTime();
  // Waits, without a limit, until the server clock is known; each call also starts an attempt to
  // learn it.
  engine::Task<int64_t> GetOnlineEpochTime();
  engine::Task<DateTime> GetOnlineDateTime();
  // One second of the local clock, and of the server clock when it is known.
  void SyncTimePerSecond();
  void SaveTime();

  bool initialized() const { return _initialized; }
  bool onlineInitialized() const { return _onlineInitialized; }

  // The device's UTC time in ticks; tests replace it. Null restores the system clock.
  static void SetDeviceClock(std::function<int64_t()> clock);
  static int64_t DeviceUtcTicks();

 private:
  static constexpr float kHealthTimeout = 2.5f;
  static constexpr float kRetryDelay = 3.f;

  void TryInitOnlineTimer();
  engine::Task<> OnlineTimerLoop();
  int64_t LoadTime();
  void SyncOnlineTimePerSecond();

  int64_t _epochTime = 0;
  int64_t _onlineEpochTime = 0;
  bool _initialized = false;
  bool _onlineInitialized = false;
  // Learning the server's time can outlast this object (a restart replaces it); the loops are ended
  // with it, and a tick that raises a callback which replaces it stops touching it.
  std::vector<engine::TaskHandle> _onlineLoops;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace foundation
