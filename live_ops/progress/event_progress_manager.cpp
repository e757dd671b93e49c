/*
 * Keeps one tracker for each entry of a static factory table and turns the flags that trackers
 * raise into progress popups. Starting adds missing trackers and then starts them; stopping leaves
 * them in place for the next start. The popup pass never asks a tracker for its state: the two
 * sides meet only in the owner's TrackerProgressCollection, keyed by tracker class name.
 */
#include "live_ops/progress/event_progress_manager.h"

#include <functional>
#include <utility>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/async_utils.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/progress/level_win_tracker.h"
#include "platform/engine/log.h"

namespace live_ops {
namespace {

using TrackerFactory = std::pair<const char*, std::unique_ptr<ITracker> (*)()>;

// Every tracker class of the game.
constexpr TrackerFactory kTrackerFactories[] = {
    {LevelWinTracker::kClassName, [] { return std::unique_ptr<ITracker>(new LevelWinTracker()); }},
};

}  // namespace

EventProgressManager::EventProgressManager(LiveOpsSubContainer& owner)
    : _owner(owner), _alive(owner.AliveToken()) {}

// Hands the caller a new tracker that this manager does not keep; the ones in use come from
// GetTracker.
std::unique_ptr<ITracker> EventProgressManager::MakeTracker(const std::string& trackerType) {
  for (const auto& [name, make] : kTrackerFactories)
    if (trackerType == name) return make();
  return nullptr;
}

void EventProgressManager::CreateTrackers() {
  // Adding only absent names keeps existing trackers, with their subscriptions, across repeated
  // calls.
  for (const auto& [name, make] : kTrackerFactories)
    if (!_trackers.ContainsKey(name)) _trackers.Add(name, make());
}

void EventProgressManager::StartTracking() {
  CreateTrackers();
  for (const std::shared_ptr<ITracker>& tracker : _trackers.Values()) tracker->Start();
}

void EventProgressManager::StopTracking() {
  for (const std::shared_ptr<ITracker>& tracker : _trackers.Values()) tracker->Stop();
}

// The pointer stays owned by the manager and must not be kept past ClearTrackers.
ITracker* EventProgressManager::GetTracker(const std::string& trackerType) const {
  return _trackers.ContainsKey(trackerType) ? _trackers.Item(trackerType).get() : nullptr;
}

void EventProgressManager::ClearTrackers() {
  _trackers = {};
}

engine::Task<> EventProgressManager::CheckForProgressPopups() {
  // This copy keeps the token readable after the wait even if the manager is gone, when reading
  // _alive itself would touch a destroyed object.
  std::shared_ptr<bool> alive = _alive;
  for (const auto& [type, model] : _owner.EventModelCollection) {
    if (!*alive) co_return;
    if (!model || !model->config || !model->config->hasToTrackProgress) continue;
    // Holds the config across the wait, since tracker and key are references into it.
    std::shared_ptr<BaseLiveOpsEventConfig> config = model->config;
    const std::string& tracker = config->trackerType;
    auto& flags = _owner.TrackerProgressCollection;
    if (!flags.ContainsKey(tracker) || !flags.Item(tracker)) continue;
    engine::Task<> ready = foundation::AsyncUtils::WaitUntil(
        [] { return foundation::FoundationServices::PopupManager()->CanShowPopup(); });
    co_await std::move(ready);
    if (!*alive) co_return;
    const std::string& key =
        config->hasDifferentProgressPopup ? config->progressPopupKey : config->mainPopupKey;
    // A refused popup ends the whole pass with the flag still raised, so a later pass can try
    // again.
    if (!foundation::FoundationServices::PopupManager()->ShowPopup(key)) {
      engine::Debug::LogError("The progress popup '" + key + "' of " + config->eventId + " cannot be shown");
      co_return;
    }
    _owner.TrackerProgressCollection.SetItem(tracker, false);
  }
}

}  // namespace live_ops
