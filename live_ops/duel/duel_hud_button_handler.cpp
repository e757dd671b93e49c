/*
 * Runs the duel's home-screen button: its tap, its countdown and its notification dot. Awake looks
 * up the active configuration and, if there is one, hooks up the tap and picks the timer to show.
 * The dot follows a saved flag whenever the component is enabled.
 */
#include "live_ops/duel/duel_hud_button_handler.h"

#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "foundation/timers/timer_manager.h"
#include "live_ops/duel/duel_logic.h"
#include "live_ops/duel/duel_main_popup.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/ui/button.h"

namespace live_ops {

void DuelHudButtonHandler::Awake() {
  _duelEventConfig = DuelLogic::ActiveConfig();
  // Without an active duel the button gets no listener and no timer, so the listener can use the
  // configuration unchecked.
  if (!_duelEventConfig) return;
  if (engine::Button* b = button.Get())
    b->onClick.AddListener([this] {
      // Checked before the analytics event, so taps made while the popup is still there are not
      // counted either.
      if (_opened.Get()) return;
      online::SendToGameAnalyticsAndFirebase("EVE_Duel_Button_Tap");
      _opened = foundation::FoundationServices::PopupManager()->ShowPopup<DuelMainPopup>(
          _duelEventConfig->mainPopupKey);
    });
  SetupTimer();
  NotifEnable();
}

void DuelHudButtonHandler::OnEnable() {
  // A flag that was never saved reads as false, which shows the dot.
  if (foundation::PrefManager::LoadBool(DuelLogic::StartedByPlayerKey(), false))
    NotifDisable();
  else
    NotifEnable();
}

void DuelHudButtonHandler::SetupTimer() {
  if (!_duelEventConfig) return;
  foundation::PersianDigitalTimerView* timer = timerView.Get();
  // While no duel runs, the view follows the timer named by the event's id, and the participant
  // timer is not set.
  if (!DuelLogic::IsEventRunning(*_duelEventConfig)) {
    if (timer) timer->UpdateTimer(_duelEventConfig->eventId);
    return;
  }
  // Leaves the popup's timer alone; a finish already passed runs only this empty action.
  foundation::FoundationServices::TimerManager()->SetTimer(_duelEventConfig->participantTimerId,
                                                           DuelLogic::FinishTime(*_duelEventConfig), [] {});
  // Comes after SetTimer, so the participant timer has been set up by the time the view is pointed
  // at it.
  SetTimerToDuelRemainingTime();
}

void DuelHudButtonHandler::SetTimerToDuelRemainingTime() {
  if (foundation::PersianDigitalTimerView* timer = timerView.Get(); timer && _duelEventConfig)
    timer->UpdateTimer(_duelEventConfig->participantTimerId);
}

void DuelHudButtonHandler::NotifEnable() {
  if (engine::GameObject* dot = NotifIcon.Get()) dot->SetActive(true);
}

void DuelHudButtonHandler::NotifDisable() {
  if (engine::GameObject* dot = NotifIcon.Get()) dot->SetActive(false);
}

}  // namespace live_ops
