/*
 * Connects the home screen with the win streak: it makes sure the app-wide logic exists, opens the
 * popup on a tap, and opens it by itself when a counted step waits to be shown. Awake must create
 * the logic before Start asks it for that step.
 */
#include "live_ops/win_streak/win_streak_hud_button.h"

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/win_streak/win_streak_main_logic.h"
#include "live_ops/win_streak/win_streak_popup.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/ui/button.h"

namespace live_ops {

void WinStreakHudButton::Awake() {
  // An existing instance is kept, since a second one would attach another observer and count each
  // finished level twice.
  if (!WinStreakMainLogic::Slot()) WinStreakMainLogic::Slot() = std::make_shared<WinStreakMainLogic>();
}

void WinStreakHudButton::Start() {
  _winStreakEventConfig = ActiveEventConfig<WinStreakEventConfig>();
  // Without an active event a waiting step stays marked as waiting.
  if (!_winStreakEventConfig) return;
  if (auto* b = button.Get())
    b->onClick.AddListener([this] {
      if (_opened.Get()) return;
      auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup<WinStreakPopup>(
          _winStreakEventConfig->mainPopupKey);
      if (!popup) return;
      // With no auto start, a tap shows the racers already landed instead of replaying their jump.
      popup->ResolveDependencies(false, true);
      _opened = popup;
      online::SendToGameAnalyticsAndFirebase("EVE_WinStreak_Button_Tap");
    });
  TryToOpenWinStreakPopup();
  if (auto* timer = timerView.Get()) timer->UpdateTimer(_winStreakEventConfig->eventId);
}

// Popups other features queued (a reward, a result) stay in the queue and follow this one, so that
// nothing they carry is lost.
void WinStreakHudButton::TryToOpenWinStreakPopup() {
  std::shared_ptr<WinStreakMainLogic> logic = WinStreakMainLogic::Slot();
  if (!logic || !logic->ShouldUpdateState() || !_winStreakEventConfig) return;
  // Cleared before the popup is requested, so that one step asks for it once.
  logic->SetShouldUpdateState(false);
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopupByForce<WinStreakPopup>(
      _winStreakEventConfig->mainPopupKey);
  if (!popup) return;
  popup->ResolveDependencies(true, logic->keepWinStreak());
  _opened = popup;
}

}  // namespace live_ops
