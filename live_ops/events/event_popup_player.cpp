/*
 * Shows the popups of active events around a level and once a day at an event's start. Win, lose
 * and exit checks share RunSequence, which queues one popup, waits until it closes, and then goes
 * on to the next event or stops. Callbacks on the popup write to a shared PopupState, which the
 * coroutine reads when it wakes. The start popup takes its own path: a delay, a check that the
 * event is still the same one, and a saved record for the day.
 */
#include "live_ops/events/event_popup_player.h"

#include <exception>
#include <typeindex>
#include <utility>
#include <vector>

#include "core_game/popups/level_exit_popup.h"
#include "foundation/clock/time_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/notification.h"
#include "foundation/utils/time_utils.h"
#include "foundation/utils/token_generation.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/block_popups.h"
#include "platform/engine/log.h"

namespace live_ops {

using foundation::BasePopupController;
using foundation::FoundationServices;
using foundation::PrefManager;

namespace {

// What one queued popup of a waiting sequence has done so far.
struct PopupState {
  bool closed = false;
  bool continued = false;
  // Exit warnings only: the player confirmed the warning, so the ordinary exit follows from it.
  bool submitted = false;
};

// Appends to the popup's continuation, which runs when it starts closing.
void AddOnClose(BasePopupController& popup, std::function<void()> then) {
  // The earlier callback is moved into the new one and runs first, so several steps can be added
  // to one popup and run in the order they were added.
  popup.OnClose = [before = std::move(popup.OnClose), then = std::move(then)] {
    if (before) before();
    then();
  };
}

// The events active now, in activation order, to be walked while the collection may change.
std::vector<std::type_index> Snapshot(const LiveOpsSubContainer& owner) {
  return owner.EventModelCollection.Keys();
}

// Looks the event up afresh for each snapshot key, giving null for one that has ended since the
// snapshot was taken.
std::shared_ptr<BaseLiveOpsEventConfig> ConfigIfActive(const LiveOpsSubContainer& owner,
                                                       std::type_index key) {
  if (!owner.EventModelCollection.ContainsKey(key)) return nullptr;
  return owner.EventModelCollection.Item(key)->config;
}

}  // namespace

EventPopupPlayer::EventPopupPlayer(LiveOpsSubContainer& owner) : _owner(owner), _alive(owner.AliveToken()) {}

engine::Task<> EventPopupPlayer::CheckForStartBlock() {
  for (const std::type_index& key : Snapshot(_owner)) {
    std::shared_ptr<BaseLiveOpsEventConfig> config = ConfigIfActive(_owner, key);
    if (!config || !config->hasStartBlockPopup) continue;
    try {
      FoundationServices::PopupManager()->ShowPopup(config->startBlockPopupKey);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Error in StartBlockInstructions: ") + e.what());
    }
  }
  co_return;
}

engine::Task<> EventPopupPlayer::CheckForWinBlock(Action onCheckComplete) {
  return RunSequence(Moment::Win, std::move(onCheckComplete), nullptr);
}

engine::Task<> EventPopupPlayer::CheckForLoseBlock(Action onCheckComplete, Action onReturn) {
  return RunSequence(Moment::Lose, std::move(onCheckComplete), std::move(onReturn));
}

engine::Task<> EventPopupPlayer::CheckBlockerOfLevelExit(Action onCloseAll, Action onReturn) {
  return RunSequence(Moment::Exit, std::move(onCloseAll), std::move(onReturn));
}

engine::Task<> EventPopupPlayer::RunSequence(Moment moment, Action onComplete, Action onReturn) {
  std::shared_ptr<bool> alive = _alive;
  // Same outcome as a loop that shows nothing, for all three moments.
  if (_owner.EventModelCollection.Count() == 0) {
    if (onComplete) onComplete();
    co_return;
  }
  bool shown = false;
  for (const std::type_index& key : Snapshot(_owner)) {
    std::shared_ptr<BaseLiveOpsEventConfig> config = ConfigIfActive(_owner, key);
    if (!config) continue;
    std::string popupKey;
    if (moment == Moment::Win) {
      if (!config->hasWinBlockPopup) continue;
      popupKey = config->winBlockPopupKey;
    } else if (moment == Moment::Lose) {
      if (!config->hasLoseBlockPopup) continue;
      popupKey = config->loseBlockPopupKey;
    } else {
      // The exit warning also needs a saved innerStartToken, so an active event without that
      // record is passed over.
      if (!config->hasReturnMainMenuBlockPopup || !PrefManager::HasData(config->innerStartToken)) continue;
      popupKey = config->returnMainMenuBlockPopupKey;
    }

    BasePopupController* popup = nullptr;
    try {
      popup = FoundationServices::PopupManager()->ShowPopup(popupKey);
    } catch (const std::exception& e) {
      engine::Debug::LogError("The popup \"" + popupKey + "\" of the event " + config->eventId +
                              " cannot be shown: " + e.what());
    }
    if (!popup) continue;
    // Not set for a win, whose completion runs whether or not popups were shown.
    if (moment != Moment::Win) shown = true;

    auto state = std::make_shared<PopupState>();
    engine::Ref<BasePopupController> handle(popup);
    foundation::Notification* onContinue = nullptr;
    engine::Ref<core_game::LevelExitPopup> exitPopup;
    if (moment == Moment::Exit) {
      if (auto* warning = popup->GetComponent<core_game::LevelExitPopup>()) {
        exitPopup = warning;
        // The warning itself receives onComplete, which is why this sequence must not call it
        // again after a confirmed exit.
        warning->Setup(config->levelExitMessage, config->levelExitIconKey, onComplete);
        onContinue = &warning->OnContinue;
      }
    } else if (moment == Moment::Lose) {
      if (auto* block = popup->GetComponent<BaseLoseBlockPopup>()) onContinue = &block->OnContinue;
    }
    // The submitted flag is copied while the popup is closing, because the popup may no longer
    // exist when the coroutine wakes.
    AddOnClose(*popup, [state, exitPopup] {
      state->closed = true;
      if (const core_game::LevelExitPopup* warning = exitPopup.Get())
        state->submitted = warning->HasSubmitted();
    });
    // Declared outside the if so that the subscription lasts through the wait below.
    foundation::Subscription continuing;
    if (onContinue)
      continuing = onContinue->Subscribe([state, handle, onReturn] {
        BasePopupController* shownPopup = handle.Get();
        // A repeated signal, or one that comes after the popup has gone, is ignored; otherwise
        // onReturn could be added twice.
        if (state->continued || !shownPopup) return;
        // Set before Close, whose callback marks the popup closed and lets the wait end; the check
        // after the wait relies on this flag.
        state->continued = true;
        if (onReturn) AddOnClose(*shownPopup, onReturn);
        shownPopup->Close();
      });

    // A popup gone before it could close (it closed itself while being made, or its scene went)
    // counts as closed.
    // Named before the await: g++ 12 destroys the closure temporaries of a co_await expression twice.
    engine::Task<> closing =
        foundation::AsyncUtils::WaitUntil([state, handle] { return state->closed || !handle.Get(); });
    co_await std::move(closing);
    if (!*alive) co_return;
    // With events A and B, continuing from A's popup stops here: B is not asked and onComplete is
    // not called, since onReturn already ran as A closed.
    if (state->continued || state->submitted) co_return;
  }
  // If one exit warning is shown and merely closed, shown is true, so neither callback runs and
  // the player stays in the level. If no lose popup could be shown, shown is false and onComplete
  // carries the level on.
  if (moment == Moment::Win || !shown)
    if (onComplete) onComplete();
}

engine::Task<> EventPopupPlayer::CheckForStartPopup(std::shared_ptr<EventActivationModel> activationModel,
                                                    float waitTime) {
  std::shared_ptr<bool> alive = _alive;
  engine::Task<> waiting = foundation::AsyncUtils::WaitForSecondsAsync(waitTime);
  co_await std::move(waiting);
  if (!*alive) co_return;
  const BaseLiveOpsEventConfig& config = *activationModel->config;
  // Read after the delay, so a wait that crosses midnight uses the new day.
  const int64_t now = FoundationServices::TimeManager()->GetEpochTime();
  // The start of the day is the same number from midnight to midnight, so checks on one day share
  // a record key and the next day gets a fresh one.
  const std::string today = std::to_string(foundation::TimeUtils::GetStartOfDayEpoch(now));
  const std::string token = foundation::TokenGeneration::GenerateStartPopupToken(config.eventId);
  // An event that ended during the wait shows nothing.
  const std::type_index key(typeid(config));
  // The model must be the very one passed in; an event that ended and was activated again with
  // another model does not count.
  const bool active = _owner.EventModelCollection.ContainsKey(key) &&
                      _owner.EventModelCollection.Item(key) == activationModel;
  if (!config.hasStartPopup || !config.hasAutoStart || PrefManager::LoadBool(token + today, false) ||
      !activationModel->hasActivated || !activationModel->hasStarted || !active)
    co_return;
  BasePopupController* popup = FoundationServices::PopupManager()->ShowPopup(
      config.hasDifferentStartPopup ? config.startPopupKey : config.mainPopupKey);
  // The record is written on closing, so a popup that was shown but never closed can appear again
  // the same day.
  if (popup) AddOnClose(*popup, [token, today] { SaveStartPopupForToday(token, today); });
}

void EventPopupPlayer::SaveStartPopupForToday(const std::string& token, const std::string& todayUniqueToken) {
  PrefManager::SaveBool(token + todayUniqueToken, true);
}

}  // namespace live_ops
