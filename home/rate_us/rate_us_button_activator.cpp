/*
 * Loads the rate-us configuration, hands it to the condition manager with a callback, and builds
 * the home screen's shortcut when that callback runs. The shortcut's tap and the periodic
 * condition both end in OpenPopup, which passes the shortcut on to the popup. These steps share
 * the loaded config and the Ref to the shortcut, so the load has to come first.
 */
#include "home/rate_us/rate_us_button_activator.h"

#include "foundation/conditional_actions/conditional_action_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "home/rate_us/rate_us_config.h"
#include "home/rate_us/rate_us_popup.h"
#include "home/widgets/base_menu_popup_button_handler.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace home {

using foundation::FoundationServices;

void RateUsButtonActivator::Awake() {
  engine::Spawn(this, SetConditionActionForRateUs());
}

void RateUsButtonActivator::OnDestroy() {
  // Null when the component goes before the load has finished; then there is nothing to give back.
  if (_rateUsConfig) engine::World::Current().assets().Release(_rateUsConfig);
  _rateUsConfig.reset();
}

engine::Task<> RateUsButtonActivator::SetConditionActionForRateUs() {
  _rateUsConfig = co_await engine::World::Current().assets().LoadAsync<RateUsConfig>(RateUsConfig::Key);
  SetConditionalAction(*_rateUsConfig);
}

void RateUsButtonActivator::SetConditionalAction(foundation::ActionConditionConfig& config) {
  // The config holds this callback and may outlive the component, so it captures a Ref that is
  // checked at call time, not a bare this.
  engine::Ref<RateUsButtonActivator> self(this);
  config.ResultAct = [self] {
    if (RateUsButtonActivator* activator = self.Get()) activator->SetButton();
  };
  if (auto& conditions = FoundationServices::ConditionalActionManager()) conditions->CheckConditions(config);
}

void RateUsButtonActivator::SetButton() {
  engine::RectTransform* target = rateUsTargetPos.Get();
  engine::GameObject* made =
      engine::Instantiate(BaseMenuPopupButtonHandler::TemplateKey, target ? &target->gameObject() : nullptr);
  auto* shortcut = made ? made->GetComponent<BaseMenuPopupButtonHandler>() : nullptr;
  // Without a handler the method ends before the periodic check, so the popup does not open by
  // itself either.
  if (!shortcut) return;
  _shortcut = shortcut;
  shortcut->SetImage(_rateUsConfig->RateUsLogoKey);
  engine::Ref<RateUsButtonActivator> self(this);
  shortcut->SetButtonAction([self] {
    if (RateUsButtonActivator* activator = self.Get()) activator->OpenPopup();
  });
  CheckPeriodicCondition(shortcut);
}

void RateUsButtonActivator::CheckPeriodicCondition(BaseMenuPopupButtonHandler* shortcut) {
  auto& conditions = FoundationServices::ConditionalActionManager();
  if (!conditions || !_rateUsConfig || !_rateUsConfig->PeriodicCondition) return;
  // Stored before OpenPopup, which reads it to tell the popup what to remove after a rating.
  _shortcut = shortcut;
  if (conditions->CheckCondition(*_rateUsConfig->PeriodicCondition)) OpenPopup();
}

BaseMenuPopupButtonHandler* RateUsButtonActivator::shortcut() const {
  return _shortcut.Get();
}

void RateUsButtonActivator::OpenPopup() {
  if (_popup.Get()) return;
  auto& popups = FoundationServices::PopupManager();
  if (!popups) return;
  RateUsPopup* popup = popups->ShowPopup<RateUsPopup>(RateUsPopup::PopupKey);
  if (!popup) return;
  BaseMenuPopupButtonHandler* shortcut = _shortcut.Get();
  popup->Setup(shortcut ? &shortcut->gameObject() : nullptr);
  _popup = popup;
}

}  // namespace home
