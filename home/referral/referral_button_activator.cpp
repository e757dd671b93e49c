/*
 * Decides, as the component awakes, whether the home page gets its referral shortcut. Awake loads
 * the shared configuration, lends it an action and has the condition manager judge it. That action
 * leads to MakeButton, which instantiates the button, gives it its picture and tap, and may open
 * the popup at once. Without a configuration or a condition manager, no shortcut is made.
 */
#include "home/referral/referral_button_activator.h"

#include <exception>
#include <memory>

#include "foundation/conditional_actions/conditional_action_manager.h"
#include "foundation/services/foundation_services.h"
#include "home/referral/referral_code_config.h"
#include "home/referral/referral_pop_up_manager.h"
#include "home/widgets/base_menu_popup_button_handler.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace home {

void ReferralButtonActivator::Awake() {
  std::shared_ptr<ReferralCodeConfig> config;
  try {
    config = engine::World::Current().assets().Load<ReferralCodeConfig>(ReferralCodeConfig::Key);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("❌ Referral: no shortcut without its configuration: ") + e.what());
    return;
  }
  auto& conditions = foundation::FoundationServices::ConditionalActionManager();
  if (!conditions) return;
  // The asset is shared: the action is set right before it is asked for, and dropped after.
  config->ResultAct = [this, config = config.get()] { MakeButton(*config); };
  conditions->CheckConditions(*config);
  // The action holds the configuration as a raw pointer, since a shared one stored inside it would
  // keep it alive for good.
  config->ResultAct = nullptr;
}

void ReferralButtonActivator::MakeButton(const ReferralCodeConfig& config) {
  engine::RectTransform* target = referralTargetPos.Get();
  engine::GameObject* made = engine::Instantiate(BaseMenuPopupButtonHandler::TemplateKey,
                                                 target ? &target->gameObject() : &gameObject());
  auto* shortcut = made->GetComponent<BaseMenuPopupButtonHandler>();
  if (!shortcut) return;
  try {
    shortcut->SetImage(config.referralLogoKey);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Referral shortcut without its picture: ") + e.what());
  }
  // The tap comes later, so the action keeps a Ref and resolves it then.
  engine::Ref<engine::GameObject> opener(made);
  shortcut->SetButtonAction([opener] { ReferralPopUpManager::Open(opener.Get()); });
  // The manager needs no null check here: Awake has returned already when there is none.
  if (config.periodicCondition &&
      foundation::FoundationServices::ConditionalActionManager()->CheckCondition(*config.periodicCondition))
    ReferralPopUpManager::Open(made);
}

}  // namespace home
