#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "home/referral/referral_code_config.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace home {

class MilestoneButton;

// The referral popup ("ReferralPopUp"): the player's own code with copy and share, the field for a
// friend's code, and the bar of the referrer's milestones. A new object at each opening; its milestone
// buttons are rebuilt from the store each time.
class ReferralPopUpManager : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "ReferralPopUp";
  static constexpr const char* MilestoneTemplateKey = "ReferralMilestoneButton";
  static constexpr const char* LoadingText = "در حال بارگذاری...";
  static constexpr const char* YaldaStartedKey = "Is_Yalda_Event_Started_Token";
  static constexpr float kFirstIconWidth = 80;
  static constexpr float kIconGrowth = 1.04f;

  // What the popup takes of the seasonal event, which lies above this layer; the composition root
  // fills it in.
  struct YaldaLink {
    // The event currency of one referral; none when the running events hold no Yalda model.
    std::function<std::optional<int>()> referralRewardAmount;
    // Writes the player's record to the event's leaderboard.
    std::function<engine::Task<>()> updatePlayerDataInLeaderboard;
  };
  static void SetYaldaLink(YaldaLink link);

  // Queues the popup; `opener` is the home button it was opened from, if any. While one is open or
  // queued, that one, and nothing new. Null when it cannot be made (logged).
  static ReferralPopUpManager* Open(engine::GameObject* opener = nullptr);

  engine::Ref<engine::InputField> referralInput;
  engine::Ref<engine::Button> registerWithInvitation;
  engine::Ref<engine::Text> playerUniqueID;
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::RectTransform> milestoneButtonParent;
  std::string milestoneButtonTemplate = MilestoneTemplateKey;
  std::shared_ptr<const ReferralCodeConfig> milestones;
  engine::Ref<engine::GameObject> uIReferredPart;
  engine::Ref<engine::GameObject> playerInvitedCompletionText;
  float milestoneVerticalOffset = 0;
  engine::Ref<engine::GameObject> nonloadingPanel;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::GameObject> miniSpinLoading;
  engine::Ref<engine::Text> loadingText;
  engine::Ref<engine::GameObject> retryButton;
  std::vector<engine::Ref<engine::Button>> closeButtons;
  engine::Ref<engine::GameObject> homeButton;

  void OnRegisterWithInvitationClicked();
  void UpdateProgressBar(int totalReferrals);
  void GenerateMilestoneButtons(int totalReferrals);
  engine::Task<> ClaimMilestoneReward(MilestoneConfig milestone);
  void GetFixReward();
  // Adds the event currency of one referral while the event runs, then writes the event record. Its
  // failures are logged, never passed on.
  static engine::Task<> TryToCalculateYaldaCurrency();
  void CopyPlayerUniqueIdToClipboard();
  void PasteFromClipboard();
  void SetButtonClaimedVisual(MilestoneButton& button, bool claimed);

  const std::vector<engine::Ref<MilestoneButton>>& milestoneButtons() const { return _milestoneButtons; }
  // The start-up sequence has run to its end (its failures end it early).
  bool isSetUp() const { return _isSetUp; }
  bool isRegistering() const { return _isRegistering; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Task<> CollectReferrals(engine::Ref<ReferralPopUpManager> self);
  engine::Task<> SetUp();
  static engine::Task<> Register(engine::Ref<ReferralPopUpManager> self,
                                 std::shared_ptr<const ReferralCodeConfig> config, std::string code);
  void SetLoadingLook(bool loading);
  void ShowReferredState(bool hasClaimed);
  void ClearMilestoneButtons();
  void OnPopUpRewardOpened(bool isOpening, int index);

  std::vector<engine::Ref<MilestoneButton>> _milestoneButtons;
  std::vector<int> _subscriptions;
  bool _isSetUp = false;
  bool _isRegistering = false;
  bool _isClaiming = false;
};

}  // namespace home
