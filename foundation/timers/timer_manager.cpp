/*
 * Keeps local and online timers in two separate pairs of tables, one for finish times and one for
 * callbacks, with each pair keyed by the same names. Init hooks a pass to each clock; a pass reads
 * its clock and hands its pair to FireDue, which removes and runs what is due. Entries are added
 * to and removed from both tables of a pair together. Per-second actions bypass the tables and
 * subscribe to the clock directly.
 */
#include "foundation/timers/timer_manager.h"

#include "foundation/clock/time_manager.h"
#include "foundation/services/foundation_services.h"

namespace foundation {

TimerManager::TimerManager() = default;

TimerManager::~TimerManager() { *_alive = false; }

// The methods that add or remove call this first, so the passes are hooked up on first use; the
// TimeManager must already be available by then.
void TimerManager::Init() {
  if (_initialized) return;
  _initialized = true;
  TimeManager& clock = *FoundationServices::TimeManager();
  _localPass = clock.OnEachSecondSyncAction.Subscribe([this] { SyncWithTime(); });
  _onlinePass = clock.OnEachServerTimeSecondSyncAction.Subscribe([this] {
    // The server clock is known by the time its seconds tick, so this pass runs to its end at once.
    engine::Spawn(SyncWithOnlineTime());
  });
}

void TimerManager::SetTimer(const std::string& name, int64_t finishTime, TimerCallback callback) {
  Init();
  if (_timerFinishTimeCollection.ContainsKey(name) || _timerActionCollection.ContainsKey(name)) return;
  // Equality counts as reached, matching the <= test in FireDue.
  if (FoundationServices::TimeManager()->GetEpochTime() >= finishTime) {
    if (callback) callback();
    return;
  }
  _timerFinishTimeCollection.Add(name, finishTime);
  _timerActionCollection.Add(name, std::move(callback));
}

// The name is taken by value because the caller's string may be gone when the coroutine resumes.
engine::Task<> TimerManager::SetOnlineTimer(std::string name, int64_t finishTime, TimerCallback callback) {
  Init();
  auto held = [this](const std::string& n) {
    return _onlineTimerFinishTimeCollection.ContainsKey(n) || _onlineTimerActionCollection.ContainsKey(n);
  };
  if (held(name)) co_return;
  // This copy keeps the flag readable after the manager is destroyed; reading the member after the
  // await would touch freed memory.
  std::shared_ptr<bool> alive = _alive;
  const int64_t now = co_await FoundationServices::TimeManager()->GetOnlineEpochTime();
  if (!*alive) co_return;
  if (now >= finishTime) {
    if (callback) callback();
    co_return;
  }
  if (held(name)) co_return;  // registered by another call while this one waited
  _onlineTimerFinishTimeCollection.Add(name, finishTime);
  _onlineTimerActionCollection.Add(name, std::move(callback));
}

void TimerManager::RemoveTimer(const std::string& name) {
  Init();
  if (!HasTimer(name)) return;
  _timerFinishTimeCollection.Remove(name);
  _timerActionCollection.Remove(name);
}

void TimerManager::RemoveOnlineTimer(const std::string& name) {
  Init();
  if (!HasOnlineTimer(name)) return;
  _onlineTimerFinishTimeCollection.Remove(name);
  _onlineTimerActionCollection.Remove(name);
}

bool TimerManager::HasTimer(const std::string& name) const {
  return _timerFinishTimeCollection.ContainsKey(name) && _timerActionCollection.ContainsKey(name);
}

bool TimerManager::HasOnlineTimer(const std::string& name) const {
  return _onlineTimerFinishTimeCollection.ContainsKey(name) && _onlineTimerActionCollection.ContainsKey(name);
}

int64_t TimerManager::GetTimerFinishTime(const std::string& name) const {
  return _timerFinishTimeCollection.Item(name);
}

int64_t TimerManager::GetOnlineTimerFinishTime(const std::string& name) const {
  return _onlineTimerFinishTimeCollection.Item(name);
}

void TimerManager::AddActionOnTimerSecond(TimerAction action) {
  Init();
  // The clock gets its copy of the action before the original is moved into the list, where it
  // serves for finding the entry again.
  Subscription s = FoundationServices::TimeManager()->OnEachSecondSyncAction.Subscribe(action);
  _secondActions.push_back({std::move(action), std::move(s)});
}

void TimerManager::RemoveActionOnTimerSecond(const TimerAction& action) { Remove(_secondActions, action); }

void TimerManager::AddActionOnOnlineTimerSecond(TimerAction action) {
  Init();
  Subscription s = FoundationServices::TimeManager()->OnEachServerTimeSecondSyncAction.Subscribe(action);
  _onlineSecondActions.push_back({std::move(action), std::move(s)});
}

void TimerManager::RemoveActionOnOnlineTimerSecond(const TimerAction& action) {
  Remove(_onlineSecondActions, action);
}

void TimerManager::Remove(std::vector<SecondAction>& actions, const TimerAction& action) {
  for (auto it = actions.rbegin(); it != actions.rend(); ++it)
    if (it->action == action) {
      // A reverse iterator's base() is one past its element, so the step forward is needed: for a
      // match at index 1, it.base() is index 2 and std::next(it).base() is index 1.
      actions.erase(std::next(it).base());
      return;
    }
}

void TimerManager::SyncWithTime() {
  FireDue(_timerFinishTimeCollection, _timerActionCollection, _removingTimers,
          FoundationServices::TimeManager()->GetEpochTime());
}

engine::Task<> TimerManager::SyncWithOnlineTime() {
  std::shared_ptr<bool> alive = _alive;
  const int64_t now = co_await FoundationServices::TimeManager()->GetOnlineEpochTime();
  if (!*alive) co_return;
  FireDue(_onlineTimerFinishTimeCollection, _onlineTimerActionCollection, _removingOnlineTimers, now);
}

void TimerManager::FireDue(FinishTimes& finishTimes, Callbacks& callbacks, std::vector<std::string>& removing,
                           int64_t now) {
  if (finishTimes.Count() == 0) return;
  // Everything due is collected before any callback runs, so callbacks may add and remove timers freely.
  removing.clear();
  // With now at 100, finish times 90, 100 and 110 yield the first two, in the table's iteration
  // order rather than by deadline.
  for (const auto& [name, finishTime] : finishTimes)
    if (finishTime <= now) removing.push_back(name);
  // The names move to a local list because a callback may destroy the manager, and the member list
  // with it, during the loop.
  std::vector<std::string> due = std::move(removing);
  removing.clear();
  std::shared_ptr<bool> alive = _alive;
  for (const std::string& name : due) {
    // An earlier callback in this pass may have removed this timer.
    if (!finishTimes.ContainsKey(name) || !callbacks.ContainsKey(name)) continue;
    // Moved out first, so removing the entry does not destroy the function about to run.
    TimerCallback callback = std::move(callbacks.Item(name));
    finishTimes.Remove(name);
    callbacks.Remove(name);
    if (callback) callback();  // an error here ends the pass; the timers left fire on the next tick
    // Both table references point into the manager, so the loop must not go on once it is gone.
    if (!*alive) return;
  }
}

}  // namespace foundation
