#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/timers/timer_action.h"
#include "foundation/utils/notification.h"
#include "foundation/utils/ordered_dictionary.h"
#include "platform/engine/task.h"

namespace foundation {

// Named one-shot timers on the local clock or on the server clock (TimeManager), fired by the clock's
// per-second notifications. A timer is removed before its callback runs, so the callback may register
// the same name again; registering a name that exists leaves the existing timer alone. Timers live in
// memory only: features that need a deadline across runs store it and register again at start.
class TimerManager {
 public:
  using TimerCallback = std::function<void()>;

  TimerManager();
  ~TimerManager();
  TimerManager(const TimerManager&) = delete;
  TimerManager& operator=(const TimerManager&) = delete;

  // Once: subscribes the firing passes to the clock that the container holds.
  void Init();

  // A finish time the local clock has already reached runs the callback at once and registers nothing.
  void SetTimer(const std::string& name, int64_t finishTime, TimerCallback callback);
  // Waits for the server clock first (without a limit).
  engine::Task<> SetOnlineTimer(std::string name, int64_t finishTime, TimerCallback callback);
  // The callback does not run.
  void RemoveTimer(const std::string& name);
  void RemoveOnlineTimer(const std::string& name);
  bool HasTimer(const std::string& name) const;
  bool HasOnlineTimer(const std::string& name) const;
  // Throw std::out_of_range for a name that is not registered.
  int64_t GetTimerFinishTime(const std::string& name) const;
  int64_t GetOnlineTimerFinishTime(const std::string& name) const;

  void AddActionOnTimerSecond(TimerAction action);
  // Removes the action added last for the same member of the same object; nothing when there is none.
  void RemoveActionOnTimerSecond(const TimerAction& action);
  void AddActionOnOnlineTimerSecond(TimerAction action);
  void RemoveActionOnOnlineTimerSecond(const TimerAction& action);

 private:
  using FinishTimes = OrderedDictionary<std::string, int64_t>;
  using Callbacks = OrderedDictionary<std::string, TimerCallback>;
  struct SecondAction {
    TimerAction action;
    Subscription subscription;
  };

  void SyncWithTime();
  engine::Task<> SyncWithOnlineTime();
  // Runs the due timers of one clock at `now`.
  void FireDue(FinishTimes& finishTimes, Callbacks& callbacks, std::vector<std::string>& removing, int64_t now);
  static void Remove(std::vector<SecondAction>& actions, const TimerAction& action);

  bool _initialized = false;
  FinishTimes _timerFinishTimeCollection;
  FinishTimes _onlineTimerFinishTimeCollection;
  Callbacks _timerActionCollection;
  Callbacks _onlineTimerActionCollection;
  std::vector<std::string> _removingTimers;
  std::vector<std::string> _removingOnlineTimers;

  Subscription _localPass;
  Subscription _onlinePass;
  std::vector<SecondAction> _secondActions;
  std::vector<SecondAction> _onlineSecondActions;
  // Callbacks may end this object (a restart replaces it); passes and waits stop touching it then.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace foundation
