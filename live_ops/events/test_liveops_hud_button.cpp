/*
 * Wires the test event's button when it awakes: the timer view gets the event's id and a tap opens
 * the event's main popup.
 */
#include "live_ops/events/test_liveops_hud_button.h"

#include <memory>

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/events/test_liveops_config.h"
#include "platform/engine/ui/button.h"

namespace live_ops {

void TestLiveopsHudButton::Awake() {
  std::shared_ptr<BaseLiveOpsEventConfig> config = ActiveEventConfig(typeid(TestLiveopsConfig));
  if (!config) return;
  if (auto* view = timerView.Get()) view->UpdateTimer(config->eventId);
  // The listener holds its own share of the configuration, so the popup key outlives this method.
  if (auto* b = button.Get())
    b->onClick.AddListener(
        [config] { foundation::FoundationServices::PopupManager()->ShowPopup(config->mainPopupKey); });
}

}  // namespace live_ops
