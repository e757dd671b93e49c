#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/timers/i_timer_controller.h"
#include "foundation/utils/ordered_dictionary.h"
#include "live_ops/events/base_live_ops_event_config.h"
#include "live_ops/events/event_activator_repo.h"
#include "platform/engine/task.h"

namespace live_ops {

class LiveOpsSubContainer;

// Decides which events are active, starts those that start by themselves at their time of the day,
// ends each started event when its duration has passed, and keeps the per-event records that let a
// later launch resume a run, keep an ended event away, and report a run the player left unfinished.
// Every time is the game's local clock.
class EventActivator : public foundation::ITimerController {
 public:
  using ConfigPtr = std::shared_ptr<BaseLiveOpsEventConfig>;

  explicit EventActivator(LiveOpsSubContainer& owner);
  ~EventActivator() override = default;
  EventActivator(const EventActivator&) = delete;
  EventActivator& operator=(const EventActivator&) = delete;

  // Loads the registry asset and every event's configuration, once. A call made while a load is under
  // way waits for it. Throws when the registry asset cannot be loaded.
  engine::Task<> Init();
  // Resumes, ends or activates each loaded event, then shows the buttons of the activated ones.
  engine::Task<> CheckForEventsActivation();

  void ActivateEvent(const ConfigPtr& eventConfig, bool autoStart);
  void CheckForAutoStart(const ConfigPtr& eventConfig);
  void StartEvent(const ConfigPtr& eventConfig, int64_t startTime);
  void SetTimerForEndOfEvent(const ConfigPtr& eventConfig, int64_t startTime);
  static int64_t GetEventEndTime(const BaseLiveOpsEventConfig& eventConfig, int64_t startTime);
  // Leaves a timer of that name alone.
  void SetTimerOnManager(const std::string& timerType, int64_t finishTime,
                         std::function<void()> onTimePassedAction) override;
  // Safe for an event that is not active: the records are written all the same.
  void EndEvent(const BaseLiveOpsEventConfig& eventConfig);
  void RemoveStartToken(const BaseLiveOpsEventConfig& eventConfig);
  void RecordEndOfEvent(const BaseLiveOpsEventConfig& eventConfig);
  void TrackEndOfEvent(const BaseLiveOpsEventConfig& eventConfig);

  // The loaded configurations in the order the checks examine them (empty before Init has ended).
  std::vector<ConfigPtr> LoadedConfigs() const;
  bool IsInitialized() const { return _initialized; }

  static std::string AutoStartTimerName(const BaseLiveOpsEventConfig& eventConfig) {
    return eventConfig.eventId + "Auto_Start";
  }

 private:
  // The end with its record written for the day that starts at `endDay`.
  void EndEventOn(const BaseLiveOpsEventConfig& eventConfig, int64_t endDay);
  void RecordEndOfEvent(const BaseLiveOpsEventConfig& eventConfig, int64_t endDay);
  static int64_t Now();

  LiveOpsSubContainer& _owner;
  std::shared_ptr<EventActivatorRepo> _repo;
  // Loader class → the configurations it gave, in registry order.
  foundation::OrderedDictionary<std::string, std::vector<ConfigPtr>> _eventConfigs;
  bool _initialized = false;
  bool _loading = false;
  // The owner's: the work this starts stops once the container is gone.
  std::shared_ptr<bool> _alive;
};

}  // namespace live_ops
