/*
 * Puts event buttons on the home screen's two bars. Awake registers the view with the live-ops
 * container, and EventButtonActivator then hands it each button.
 */
#include "live_ops/events/event_button_activation_view.h"

#include "core_game/services/core_game_services.h"
#include "live_ops/containers/live_ops_sub_container.h"

namespace live_ops {

namespace {

void AddToBar(engine::RectTransform* bar, engine::RectTransform& target) {
  target.SetParent(bar, false);
  target.localScale = {1, 1, 1};
}

}  // namespace

void EventButtonActivationView::Awake() {
  LiveOpsSubContainer& liveOps = *core_game::CoreGameServices::LiveOpsSubContainer();
  liveOps.Init();
  // EventButtonActivator::WaitForView polls this reference, so setting it lets waiting buttons be
  // built.
  liveOps.EventButtonActivationView = this;
}

void EventButtonActivationView::AddToLeftBar(engine::RectTransform& target) {
  AddToBar(leftBarTransform.Get(), target);
}

void EventButtonActivationView::AddToRightBar(engine::RectTransform& target) {
  AddToBar(rightBarTransform.Get(), target);
}

}  // namespace live_ops
