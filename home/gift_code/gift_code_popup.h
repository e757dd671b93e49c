#pragma once
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/rewards/claim_reward_model.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace home {

class GiftCodeLogic;

// Where the player types a gift code (popup key "GiftCodePopup"). The redemption is the main-menu
// container's GiftCodeLogic; the popup shows its outcome on one error line at a time.
class GiftCodePopup : public foundation::BasePopupController {
 public:
  static constexpr const char* kPopupKey = "GiftCodePopup";
  static constexpr const char* kEnterCode = "کد را وارد کنید";

  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Button> submitButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::RectTransform> errorParent;

  // The typed code, exactly as typed (spaces are part of a code).
  void Submit();
  // Dropped while the previous line is still on screen.
  void ShowError(const std::string& message);
  // Closes the popup and pays the rewards on the reward popup, in the home context.
  void GetRewards(const std::vector<foundation::ClaimRewardModel>& rewards);
  // The payment alone: for a redemption whose popup was closed while the server answered.
  static void ClaimRewards(const std::vector<foundation::ClaimRewardModel>& rewards);

  bool hasLiveError() const { return _error.Get() != nullptr; }

 protected:
  void Awake() override;

 private:
  static engine::Task<> Redeem(engine::Ref<GiftCodePopup> self, std::shared_ptr<GiftCodeLogic> logic,
                               std::string code);

  engine::Ref<engine::GameObject> _error;
};

}  // namespace home
