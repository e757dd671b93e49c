/*
 * Loads the event configurations and carries each through activation, start and end. Init fills
 * the configuration lists by running the loaders; CheckForEventsActivation then resumes a run
 * whose stored start is still within its duration, or closes an expired one and hands the event to
 * the condition check. Live state sits in the owner's model collection, keyed by configuration
 * class, while the stored start token lets a run survive a restart. Coroutines and timer callbacks
 * hold a shared alive flag and test it before touching the object, since the owner may be gone by
 * then.
 */
#include "live_ops/events/event_activator.h"

#include <exception>
#include <typeindex>
#include <utility>

#include "foundation/clock/time_manager.h"
#include "foundation/conditional_actions/conditional_action_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/native_lang_conversions.h"
#include "foundation/utils/time_utils.h"
#include "foundation/utils/token_generation.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_button_activator.h"
#include "live_ops/events/event_popup_player.h"
#include "live_ops/events/i_event_config_loader.h"
#include "live_ops/events/live_ops_class_registry.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/assets.h"
#include "platform/engine/cancellation.h"
#include "platform/engine/world.h"

namespace live_ops {

using foundation::FoundationServices;
using foundation::PrefManager;
using foundation::TimeUtils;
using foundation::TokenGeneration;

namespace {

constexpr float kStartPopupWait = 0.2f;

int64_t DurationTicks(const foundation::TimeSpanWrapper& span) {
  return TimeUtils::TimeSpanToLong(span.GetTimeSpan());
}

}  // namespace

// Registration has to happen before Init, which looks loader classes up by name.
EventActivator::EventActivator(LiveOpsSubContainer& owner) : _owner(owner), _alive(owner.AliveToken()) {
  LiveOpsClassRegistry::RegisterGameClasses();
}

int64_t EventActivator::Now() {
  return FoundationServices::TimeManager()->GetEpochTime();
}

// Loads once. A caller arriving during a load waits for it; if that load failed, _initialized is
// still false and the waiter loads again itself.
engine::Task<> EventActivator::Init() {
  std::shared_ptr<bool> alive = _alive;
  if (_loading) {
    // Named before the await: g++ 12 destroys the closure temporaries of a co_await expression twice.
    engine::Task<> loaded = foundation::AsyncUtils::WaitUntil([alive, this] { return !*alive || !_loading; });
    co_await std::move(loaded);
  }
  if (!*alive || _initialized) co_return;
  _loading = true;
  try {
    _repo = engine::World::Current().assets().Load<EventActivatorRepo>("EventActivatorRepo");
    // A copy, so the loop does not depend on the repository's list while it is suspended in a
    // load.
    const std::vector<EventConfigLoaderPairedData> entries = _repo->EventConfigLoaderCollection;
    for (const EventConfigLoaderPairedData& entry : entries) {
      try {
        auto type = foundation::NativeLangConversions::ConvertStringToType<IEventConfigLoader>(
            entry.EventConfigLoader);
        if (!type) continue;
        std::unique_ptr<IEventConfigLoader> loader = type->CreateInstance();
        if (!loader) continue;
        engine::Task<ConfigPtr> loading = loader->LoadConfig(entry.EventConfigDefaultKey);
        ConfigPtr config = co_await std::move(loading);
        // Has to follow the await directly: the object may have been destroyed meanwhile, and then
        // even _eventConfigs must not be touched.
        if (!*alive) co_return;
        if (!config) continue;
        // Entries that share a loader class gather in one list.
        if (!_eventConfigs.ContainsKey(type->registeredName)) _eventConfigs.Add(type->registeredName, {});
        _eventConfigs.Item(type->registeredName).push_back(std::move(config));
      } catch (const engine::OperationCanceled&) {
        // Cancellation must stop the whole load, so it is passed on before the general handler can
        // swallow it.
        throw;
      } catch (const std::exception&) {
        // One broken event never keeps the others from loading.
      }
    }
  } catch (...) {
    if (*alive) _loading = false;
    throw;
  }
  _initialized = true;
  _loading = false;
}

std::vector<EventActivator::ConfigPtr> EventActivator::LoadedConfigs() const {
  std::vector<ConfigPtr> configs;
  for (const auto& [loader, list] : _eventConfigs) configs.insert(configs.end(), list.begin(), list.end());
  return configs;
}

engine::Task<> EventActivator::CheckForEventsActivation() {
  std::shared_ptr<bool> alive = _alive;
  co_await Init();
  if (!*alive) co_return;
  const int64_t now = Now();
  for (const ConfigPtr& config : LoadedConfigs()) {
    if (!*alive) co_return;
    const std::string startToken = TokenGeneration::GenerateStartToken(config->eventId);
    const int64_t stored = PrefManager::LoadLong(startToken, 0);
    const int64_t duration = DurationTicks(config->duration);
    // With a duration of 100 and now at 1000, a stored start of 950 is resumed and 850 is not. A
    // missing token reads as 0, far too old for a normal duration.
    if (stored >= now - duration) {
      ActivateEvent(config, false);
      // The start equals the stored one, so StartEvent restores the timer and model without saving
      // or showing the start popup again.
      StartEvent(config, stored);
      continue;
    }
    // Comes before the end is recorded, because an end token would make the run look finished and
    // suppress the report.
    TrackEndOfEvent(*config);
    // A run whose time ran out while the game was closed ends as its end timer would have ended it.
    if (PrefManager::HasData(startToken))
      EndEventOn(*config, TimeUtils::GetStartOfDayEpoch(stored + duration));
    // The configuration owns its action, so the action holds it weakly: a strong hold would keep both alive.
    config->ResultAct = [this, alive, weak = std::weak_ptr<BaseLiveOpsEventConfig>(config)] {
      if (ConfigPtr held = weak.lock(); held && *alive) ActivateEvent(held, true);
    };
    FoundationServices::ConditionalActionManager()->CheckConditions(*config);
  }
  if (!*alive) co_return;
  // The local reference keeps the button activator alive across the await.
  std::shared_ptr<EventButtonActivator> buttons = _owner.EventButtonActivator;
  co_await buttons->CheckForActivateButtons();
}

// One model exists per configuration class: a second configuration of the same class marks the
// existing model and does not replace its config.
void EventActivator::ActivateEvent(const ConfigPtr& eventConfig, bool autoStart) {
  auto& models = _owner.EventModelCollection;
  const std::type_index key(typeid(*eventConfig));
  if (models.ContainsKey(key)) {
    models.Item(key)->hasActivated = true;
  } else {
    auto model = std::make_shared<EventActivationModel>();
    model->config = eventConfig;
    model->hasActivated = true;
    models.Add(key, std::move(model));
  }
  if (autoStart) CheckForAutoStart(eventConfig);
}

void EventActivator::CheckForAutoStart(const ConfigPtr& eventConfig) {
  if (!eventConfig->hasAutoStart) return;
  const int64_t now = Now();
  const int64_t start =
      TimeUtils::GetStartOfDayEpoch(now) + DurationTicks(eventConfig->autoStartWaitDuration);
  // A start already past is used as it is, not replaced by now, so the duration counts from the
  // planned hour.
  if (now >= start) {
    StartEvent(eventConfig, start);
    return;
  }
  foundation::TimerManager& timers = *FoundationServices::TimerManager();
  const std::string timer = AutoStartTimerName(*eventConfig);
  // A repeated check finds the timer waiting and does not set a second one.
  if (timers.HasTimer(timer)) return;
  std::shared_ptr<bool> alive = _alive;
  timers.SetTimer(timer, start, [this, alive, eventConfig, start] {
    if (*alive) StartEvent(eventConfig, start);
  });
}

void EventActivator::StartEvent(const ConfigPtr& eventConfig, int64_t startTime) {
  auto& models = _owner.EventModelCollection;
  const std::type_index key(typeid(*eventConfig));
  if (!models.ContainsKey(key)) {
    auto fresh = std::make_shared<EventActivationModel>();
    fresh->config = eventConfig;
    models.Add(key, std::move(fresh));
  }
  std::shared_ptr<EventActivationModel> model = models.Item(key);
  model->hasActivated = true;
  model->hasStarted = true;
  model->StartTime = startTime;

  // May end the event at once and remove its model, which is why the model is looked up again
  // before the popup.
  SetTimerForEndOfEvent(eventConfig, startTime);

  const std::string startToken = TokenGeneration::GenerateStartToken(eventConfig->eventId);
  if (startTime == PrefManager::LoadLong(startToken, 0)) return;
  PrefManager::SaveLong(startToken, startTime);
  // An event that ended while it started keeps its key but shows no start popup.
  if (models.ContainsKey(key) && models.Item(key) == model)
    engine::Spawn(_owner.EventPopupPlayer->CheckForStartPopup(model, kStartPopupWait));
}

int64_t EventActivator::GetEventEndTime(const BaseLiveOpsEventConfig& eventConfig, int64_t startTime) {
  return startTime + DurationTicks(eventConfig.duration);
}

// Compares with the start, not with now: start 500 and duration 0 end immediately, while duration
// 100 sets a timer for 600 even if that has passed.
void EventActivator::SetTimerForEndOfEvent(const ConfigPtr& eventConfig, int64_t startTime) {
  const int64_t end = GetEventEndTime(*eventConfig, startTime);
  if (startTime >= end) {
    EndEvent(*eventConfig);
    return;
  }
  std::shared_ptr<bool> alive = _alive;
  SetTimerOnManager(eventConfig->eventId, end, [this, alive, eventConfig] {
    if (*alive) EndEvent(*eventConfig);
  });
}

void EventActivator::SetTimerOnManager(const std::string& timerType, int64_t finishTime,
                                       std::function<void()> onTimePassedAction) {
  foundation::TimerManager& timers = *FoundationServices::TimerManager();
  // The first timer under a name wins; a later callback for it is dropped.
  if (!timers.HasTimer(timerType)) timers.SetTimer(timerType, finishTime, std::move(onTimePassedAction));
}

void EventActivator::EndEvent(const BaseLiveOpsEventConfig& eventConfig) {
  EndEventOn(eventConfig, TimeUtils::GetStartOfDayEpoch(Now()));
}

// Clears the event in memory first and in storage last. The caller passes the day, so a run that
// expired while the game was closed is recorded under the day it ran out.
void EventActivator::EndEventOn(const BaseLiveOpsEventConfig& eventConfig, int64_t endDay) {
  auto& models = _owner.EventModelCollection;
  const std::type_index key(typeid(eventConfig));
  // The configuration may be the model's alone; it must outlive the model's removal.
  std::shared_ptr<BaseLiveOpsEventConfig> keep;
  if (models.ContainsKey(key)) keep = models.Item(key)->config;
  models.Remove(key);
  if (_owner.EventButtonActivator) _owner.EventButtonActivator->RemoveButton(key);
  // An old timer must never end a later start, nor write the end record again on a later day.
  foundation::TimerManager& timers = *FoundationServices::TimerManager();
  timers.RemoveTimer(eventConfig.eventId);
  timers.RemoveTimer(AutoStartTimerName(eventConfig));
  PrefManager::Transaction end;
  RemoveStartToken(eventConfig);
  RecordEndOfEvent(eventConfig, endDay);
}

void EventActivator::RemoveStartToken(const BaseLiveOpsEventConfig& eventConfig) {
  PrefManager::DeleteData(TokenGeneration::GenerateStartToken(eventConfig.eventId));
}

void EventActivator::RecordEndOfEvent(const BaseLiveOpsEventConfig& eventConfig) {
  RecordEndOfEvent(eventConfig, TimeUtils::GetStartOfDayEpoch(Now()));
}

// With neither flag set nothing is written.
void EventActivator::RecordEndOfEvent(const BaseLiveOpsEventConfig& eventConfig, int64_t endDay) {
  const std::string endToken = TokenGeneration::GenerateEndToken(eventConfig.eventId);
  if (eventConfig.hasToRecordEndPerDay)
    PrefManager::SaveLong(endToken, endDay);
  else if (eventConfig.hasToRecordEnd)
    PrefManager::SaveBool(endToken, true);
}

// Reports a user start left without an end record. Deleting the user's token afterwards keeps the
// next check from reporting it again; an eventId of "Duel" gives EVE_Duel_Unfinished.
void EventActivator::TrackEndOfEvent(const BaseLiveOpsEventConfig& eventConfig) {
  const std::string userStart = TokenGeneration::GenerateUserStartEventToken(eventConfig.eventId);
  if (!PrefManager::HasData(userStart) ||
      PrefManager::HasData(TokenGeneration::GenerateEndToken(eventConfig.eventId)))
    return;
  const std::string name = "EVE_" + eventConfig.eventId + "_Unfinished";
  online::SendToGameAnalyticsAndFirebase(name);
  PrefManager::DeleteData(userStart);
}

}  // namespace live_ops
