#include "live_ops/events/test_liveops_hud_button.h"

#include <memory>

#include "core_game/services/core_game_services.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/test_liveops_config.h"
#include "platform/engine/ui/button.h"

namespace live_ops {

void TestLiveopsHudButton::Awake() {
  auto& events = core_game::CoreGameServices::LiveOpsSubContainer()->EventModelCollection;
  if (!events.ContainsKey(typeid(TestLiveopsConfig))) return;
  std::shared_ptr<BaseLiveOpsEventConfig> config = events.Item(typeid(TestLiveopsConfig))->config;
  if (auto* view = timerView.Get()) view->UpdateTimer(config->eventId);
  if (auto* b = button.Get())
    b->onClick.AddListener(
        [config] { foundation::FoundationServices::PopupManager()->ShowPopup(config->mainPopupKey); });
}

}  // namespace live_ops
