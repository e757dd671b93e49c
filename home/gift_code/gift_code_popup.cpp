/*
 * Takes a typed gift code, starts its redemption and shows how it ended. Submit checks the input
 * and spawns Redeem, which awaits GiftCodeLogic. The logic reports refusals through ShowError and
 * success through GetRewards, while Redeem itself handles only exceptions and gives the submit
 * button back.
 */
#include "home/gift_code/gift_code_popup.h"

#include <exception>
#include <utility>

#include "foundation/popups/animated_error.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "home/gift_code/gift_code_container.h"
#include "home/services/home_services.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"

namespace home {

void GiftCodePopup::Awake() {
  // The button listeners hold a checked reference, so a click that arrives after the popup is gone
  // does nothing.
  engine::Ref<GiftCodePopup> self(this);
  if (engine::Button* b = closeButton.Get())
    b->onClick.AddListener([self] {
      if (GiftCodePopup* popup = self.Get()) popup->Close();
    });
  if (engine::Button* b = submitButton.Get())
    b->onClick.AddListener([self] {
      if (GiftCodePopup* popup = self.Get()) popup->Submit();
    });
}

void GiftCodePopup::Submit() {
  if (IsClosing()) return;
  engine::InputField* field = inputField.Get();
  std::string code = field ? field->text() : std::string();
  if (code.empty()) {
    ShowError(kEnterCode);
    return;
  }
  auto& container = HomeServices::GiftCodeContainer();
  // The logic outlives the popup, so a redemption begun in an earlier popup may still be running;
  // its flag covers that case, which a new popup's button state cannot.
  if (!container || container->GiftCodeLogic->IsRedeeming()) return;
  // Stays off until Redeem ends, whichever way it ends.
  if (engine::Button* b = submitButton.Get()) b->interactable = false;
  // Not owned by the popup: closing it must not cut a redemption off between the server's use of the
  // code and the payment.
  engine::Spawn(Redeem(engine::Ref<GiftCodePopup>(this), container->GiftCodeLogic, std::move(code)));
}

// Static, with its arguments taken by value: the coroutine owns the code and a share of the logic,
// and needs no living popup to finish.
engine::Task<> GiftCodePopup::Redeem(engine::Ref<GiftCodePopup> self, std::shared_ptr<GiftCodeLogic> logic,
                                     std::string code) {
  bool failed = false;
  try {
    co_await logic->TryToGetGift(std::move(code));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Gift code: ") + e.what());
    failed = true;
  }
  // Looked up only after the await, since the popup may have been destroyed while the task was
  // suspended.
  GiftCodePopup* popup = self.Get();
  if (!popup) co_return;
  // Only a thrown failure is reported here. A wrong code or an empty gift returns normally, with
  // its message already sent by the logic.
  if (failed) popup->ShowError(GiftCodeLogic::kConnectionError);
  if (engine::Button* b = popup->submitButton.Get()) b->interactable = true;
}

void GiftCodePopup::ShowError(const std::string& message) {
  foundation::AnimatedError::ShowOnce(_error, errorParent.Get(), message);
}

void GiftCodePopup::GetRewards(const std::vector<foundation::ClaimRewardModel>& rewards) {
  Close();
  ClaimRewards(rewards);
}

void GiftCodePopup::ClaimRewards(const std::vector<foundation::ClaimRewardModel>& rewards) {
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>(
      foundation::ClaimRewardPopup::PopupKey);
  if (popup) popup->ClaimReward(rewards, foundation::RewardContext::Home);
}

}  // namespace home
