/*
 * Runs the referral popup from its first server call to the payment of rewards. Awake starts
 * CollectReferrals, which stores the newly handed-out referrals and then starts SetUp to fill the
 * bar, the milestone buttons and the player's own code. Two paths pay from there: a milestone tap
 * runs ClaimMilestoneReward, and a friend's code goes through Register to PayFixReward. Both grant
 * the rewards and the seasonal currency inside one store transaction and push the leaderboard
 * record after it. Work that must outlive the popup is spawned without an owner and reaches back
 * through a Ref.
 */
#include "home/referral/referral_pop_up_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/bounded_count.h"
#include "home/referral/milestone_button.h"
#include "home/referral/referral_procedures.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace home {
namespace {

using foundation::FoundationServices;
using foundation::PrefManager;

// Built on first use, so SetYaldaLink does not depend on the order in which static objects are
// initialised.
ReferralPopUpManager::YaldaLink& TheYaldaLink() {
  static ReferralPopUpManager::YaldaLink link;
  return link;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void LogFailure(const std::string& what, const std::exception& e) {
  engine::Debug::LogError("❌ Referral: " + what + ": " + e.what());
}

// Code typed or pasted around a code: the server's codes have no spaces.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  // For " \tAB12\n" the first kept position is 2 and the last is 5, so 5 - 2 + 1 = 4 characters
  // remain.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The event currency of one referral, added now while the event runs; whether its record is to be
// written. Runs inside the store commit of the reward it goes with.
bool AddYaldaCurrency() {
  // With the event off this returns quietly; a missing amount is logged as an error only while the
  // flag says the event runs.
  if (!PrefManager::LoadBool(ReferralPopUpManager::YaldaStartedKey, false)) return false;
  const ReferralPopUpManager::YaldaLink& link = TheYaldaLink();
  std::optional<int> amount;
  try {
    if (link.referralRewardAmount) amount = link.referralRewardAmount();
  } catch (const std::exception& e) {
    LogFailure("the Yalda event cannot be read", e);
    return false;
  }
  if (!amount) {
    engine::Debug::LogError("❌ Referral: the Yalda event is not among the running events");
    return false;
  }
  foundation::DataManager& data = *FoundationServices::DataManager();
  data.SetYaldaCurrency(foundation::SaturatingAdd(data.YaldaCurrency(), *amount));
  return true;
}

// Owns nothing of a popup, so it may outlive the one that started it.
engine::Task<> PushYaldaRecord() {
  // A copy, not a reference: SetYaldaLink may replace the shared link while this is suspended, and
  // the function being awaited has to stay alive until it finishes.
  const ReferralPopUpManager::YaldaLink link = TheYaldaLink();
  if (!link.updatePlayerDataInLeaderboard) co_return;
  try {
    co_await link.updatePlayerDataInLeaderboard();
  } catch (const std::exception& e) {
    // The currency was added before this call, so a failed push is logged and takes nothing back.
    LogFailure("the Yalda leaderboard was not updated", e);
  }
}

// The reward popup, queued; null (logged) when it cannot be made.
foundation::ClaimRewardPopup* ShowClaimReward() {
  try {
    return FoundationServices::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>(
        foundation::ClaimRewardPopup::PopupKey);
  } catch (const std::exception& e) {
    LogFailure("the reward popup cannot be shown", e);
  }
  return nullptr;
}

// The reward of a friend's code, with the event currency, in one store commit; needs no popup.
void PayFixReward(const ReferralCodeConfig* config) {
  foundation::ClaimRewardPopup* claim = ShowClaimReward();
  bool pushRecord = false;
  if (claim) {
    PrefManager::Transaction commit;
    // A missing configuration gives an empty reward list, so the claim is still made, with nothing
    // in it.
    claim->ClaimReward(config ? config->fixMilestones.rewards : std::vector<foundation::ClaimRewardModel>{},
                       foundation::RewardContext::Home);
    // The currency is tied to granted rewards and added while the transaction is open. The result
    // leaves the block in pushRecord, so the network call starts only after the transaction has
    // ended.
    if (claim->Granted()) pushRecord = AddYaldaCurrency();
  }
  // Not awaited, and owned by no popup.
  if (pushRecord) engine::Spawn(PushYaldaRecord());
}

}  // namespace

void ReferralPopUpManager::SetYaldaLink(YaldaLink link) {
  TheYaldaLink() = std::move(link);
}

ReferralPopUpManager* ReferralPopUpManager::Open(engine::GameObject* opener) {
  // A second tap before the popup covers its opener would queue another, which asks the server again.
  static engine::Ref<ReferralPopUpManager> opened;
  // The handle stops resolving once that popup is gone, and the next call makes a new one. An
  // opener passed while a popup exists is not recorded: homeButton keeps the one from the call
  // that made it.
  if (ReferralPopUpManager* popup = opened.Get()) return popup;
  ReferralPopUpManager* popup = nullptr;
  try {
    popup = FoundationServices::PopupManager()->ShowPopup<ReferralPopUpManager>(PopupKey);
  } catch (const std::exception& e) {
    LogFailure("the popup cannot be shown", e);
    return nullptr;
  }
  if (popup) popup->homeButton = opener;
  opened = popup;
  return popup;
}

void ReferralPopUpManager::Awake() {
  // A configuration assigned beforehand is kept; the asset is loaded only when there is none.
  if (!milestones)
    milestones = engine::World::Current().assets().Load<ReferralCodeConfig>(ReferralCodeConfig::Key);
  for (const auto& ref : closeButtons)
    if (engine::Button* b = ref.Get()) b->onClick.AddListener([this] { Close(); });
  // Set before the task is spawned, because SetUp, at the end of that chain, is what switches the
  // loading look off.
  SetLoadingLook(true);
  engine::Spawn(CollectReferrals(engine::Ref<ReferralPopUpManager>(this)));
}

void ReferralPopUpManager::OnDestroy() {
  // The buttons' subscriptions capture this popup, so they are dropped before it goes.
  ClearMilestoneButtons();
}

// Not owned by the popup, which can be closed during the loading look: the referrals the answer hands
// out are added to the total even when it finds the popup gone.
engine::Task<> ReferralPopUpManager::CollectReferrals(engine::Ref<ReferralPopUpManager> self) {
  try {
    co_await ReferralProcedures::CollectNewReferrals();
  } catch (const std::exception& e) {
    // The loading look stays: the popup can only be closed.
    LogFailure("claim_reward_as_referrer failed", e);
    co_return;
  }
  // The popup is looked up only after the wait, when it may be gone. SetUp works on its widgets
  // and is therefore spawned with the popup as owner, unlike this task.
  if (ReferralPopUpManager* popup = self.Get()) engine::Spawn(popup, popup->SetUp());
}

engine::Task<> ReferralPopUpManager::SetUp() {
  // Read from the store, not from the answer: the server hands out only the new referrals, while
  // the bar needs the sum.
  const int total = ReferralProcedures::TotalReferralCount();
  SetLoadingLook(false);
  UpdateProgressBar(total);
  GenerateMilestoneButtons(total);

  // This question and the next have a try block each, so one failing does not keep the other from
  // being asked, and the bar is already drawn by then.
  try {
    const bool hasClaimed = co_await ReferralProcedures::HasClaimedReferredReward();
    ShowReferredState(hasClaimed);
  } catch (const std::exception& e) {
    LogFailure("has_claimed_referred failed", e);
  }

  try {
    std::string code = PrefManager::LoadString(ReferralProcedures::PlayerReferralIdKey, "");
    // The player's code is kept in the store, so later openings need no request for it. An empty
    // answer is not saved, and the next opening asks again.
    if (code.empty()) {
      code = co_await ReferralProcedures::GetReferralId();
      if (!code.empty()) PrefManager::SaveString(ReferralProcedures::PlayerReferralIdKey, code);
    }
    if (engine::Text* label = playerUniqueID.Get()) label->text = code;
  } catch (const std::exception& e) {
    LogFailure("get_my_referral_code failed", e);
  }
  // Reached even when one of the two questions above failed, since both handlers fall through. It
  // stays false when CollectReferrals fails, because SetUp is then not started.
  _isSetUp = true;
}

void ReferralPopUpManager::SetLoadingLook(bool loading) {
  SetShown(nonloadingPanel, !loading);
  SetShown(loadingPanel, loading);
  SetShown(miniSpinLoading, loading);
  SetShown(retryButton, false);
  if (engine::Text* text = loadingText.Get(); text && loading) text->text = LoadingText;
}

void ReferralPopUpManager::ShowReferredState(bool hasClaimed) {
  SetShown(uIReferredPart, !hasClaimed);
  SetShown(playerInvitedCompletionText, hasClaimed);
  if (hasClaimed) return;
  if (engine::Button* b = registerWithInvitation.Get()) {
    // Cleared first, so calling this again leaves one listener and a tap registers once.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this] { OnRegisterWithInvitationClicked(); });
  }
}

void ReferralPopUpManager::UpdateProgressBar(int totalReferrals) {
  engine::Slider* bar = progressBar.Get();
  if (!bar || !milestones || milestones->milestones.empty()) return;
  // The last milestone sets the end of the bar, which relies on the list rising. With milestones
  // at 5, 10 and 20, a total of 27 is shown as 20.
  const float max = static_cast<float>(milestones->milestones.back().requiredReferrals);
  bar->minValue = 0;
  bar->maxValue = max;
  bar->SetValue(std::min(static_cast<float>(totalReferrals), max));
}

void ReferralPopUpManager::ClearMilestoneButtons() {
  // The two lists run in parallel: entry i of _subscriptions is the id given by button i. A button
  // already destroyed is skipped, as its subscription went with it.
  for (size_t i = 0; i < _milestoneButtons.size(); ++i) {
    MilestoneButton* button = _milestoneButtons[i].Get();
    if (!button) continue;
    button->UnsubscribePopUpRewardOpened(_subscriptions[i]);
    engine::Destroy(&button->gameObject());
  }
  _milestoneButtons.clear();
  _subscriptions.clear();
}

void ReferralPopUpManager::GenerateMilestoneButtons(int totalReferrals) {
  ClearMilestoneButtons();
  if (!milestones) return;
  const int lastClaimed = PrefManager::LoadInt(ReferralProcedures::LastClaimedMilestoneKey, 0);
  engine::RectTransform* parent = milestoneButtonParent.Get();
  engine::GameObject& under = parent ? parent->gameObject() : gameObject();
  const engine::Slider* bar = progressBar.Get();
  // Without a bar the width is 0, and each button then lands at x = 0.
  const float barWidth = bar ? bar->transform().rect().width : 0;
  const auto& list = milestones->milestones;
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) {
    const MilestoneConfig& milestone = list[static_cast<size_t>(i)];
    auto* button = engine::Instantiate(milestoneButtonTemplate, &under)->GetComponent<MilestoneButton>();
    // Skipped before either list grows, so buttons and subscription ids stay paired.
    if (!button) continue;
    if (!milestone.icon.empty()) {
      std::shared_ptr<engine::Sprite> icon;
      try {
        icon = engine::World::Current().assets().Load<engine::Sprite>(milestone.icon);
      } catch (const std::exception& e) {
        // A failed load leaves the sprite null, and the setup still runs with it.
        LogFailure("no milestone icon", e);
      }
      button->MilestoneSetup(milestone, icon, i);
    }
    _milestoneButtons.emplace_back(button);
    _subscriptions.push_back(button->SubscribePopUpRewardOpened(
        [this](bool isOpening, int index) { OnPopUpRewardOpened(isOpening, index); }));

    // Milestones are spaced evenly, whatever their counts. With four of them on a bar 400 wide,
    // the first has t = 0.25 and x = -200 + 100 = -100, and the last has t = 1 and x = 200, the
    // right end. A single one gets 0.5, the middle.
    const float t = n == 1 ? 0.5f : std::clamp(static_cast<float>(i + 1) / static_cast<float>(n), 0.f, 1.f);
    if (engine::Image* icon = button->iconImage.Get()) {
      engine::RectTransform& it = icon->transform();
      // Each icon is 4% wider than the one before: 80, 83.2, 86.528 and so on. The height is left
      // as it was.
      it.sizeDelta = {kFirstIconWidth * std::pow(kIconGrowth, static_cast<float>(i)), it.sizeDelta.y};
    }
    button->transform().anchoredPosition = {-barWidth / 2 + t * barWidth, milestoneVerticalOffset};

    engine::Button* tap = button->milestoneButton.Get();
    if (tap) tap->onClick.RemoveAllListeners();
    // One stored number stands for all claims. With milestones at 5, 10 and 20, a last claim of 5
    // and 12 referrals, the first is claimed, the second can be claimed, and the third is left
    // without highlight or claim action.
    const bool claimed = lastClaimed >= milestone.requiredReferrals;
    SetButtonClaimedVisual(*button, claimed);
    if (tap) tap->interactable = !claimed;
    if (claimed || totalReferrals < milestone.requiredReferrals) continue;
    button->ActiveEffect();
    if (tap) {
      // The tap comes after the loop has ended, so the action copies the milestone and holds the
      // button through a Ref, which gives null if the buttons were rebuilt meanwhile.
      engine::Ref<MilestoneButton> self(button);
      tap->onClick.AddListener([this, self, milestone] {
        // One claim per opening: the popup closes after it, and a second claim under way could store an
        // older milestone over it.
        MilestoneButton* b = self.Get();
        if (!b || _isClaiming || IsClosing()) return;
        _isClaiming = true;
        SetButtonClaimedVisual(*b, true);
        if (engine::Button* bt = b->milestoneButton.Get()) bt->interactable = false;
        engine::Spawn(this, ClaimMilestoneReward(milestone));
      });
    }
  }
}

void ReferralPopUpManager::SetButtonClaimedVisual(MilestoneButton& button, bool claimed) {
  if (claimed)
    button.SetMilestoneAsComplete();
  else
    button.SetMilestoneAsUnComplete();
}

// One button's tap is passed on to all of them with its index: the count labels go off along the
// whole bar while a preview opens and come back when it closes.
void ReferralPopUpManager::OnPopUpRewardOpened(bool isOpening, int index) {
  for (const auto& ref : _milestoneButtons) {
    MilestoneButton* button = ref.Get();
    if (!button) continue;
    button->UpdateReferralCountParent(!isOpening);
    button->UpdateReferralRewardParent(isOpening, index);
  }
}

// The milestone is taken by value, so the coroutine has its own copy across the wait and does not
// depend on the tap action that started it.
engine::Task<> ReferralPopUpManager::ClaimMilestoneReward(MilestoneConfig milestone) {
  foundation::ClaimRewardPopup* claim = ShowClaimReward();
  bool pushRecord = false;
  {
    // The rewards, the event currency and the claimed mark land together, before anything is awaited:
    // a game killed later can neither claim the milestone again nor lose what it paid.
    PrefManager::Transaction commit;
    if (claim) claim->ClaimReward(milestone.rewards, foundation::RewardContext::Home);
    if (!claim || !claim->Granted()) {
      engine::Debug::LogError("❌ Referral: the milestone's rewards were not granted");
      // Lets a tap on another milestone through; the popup stays open and the claimed mark is not
      // moved.
      _isClaiming = false;
      co_return;
    }
    pushRecord = AddYaldaCurrency();
    // The larger value wins, so the mark cannot go down: with 10 stored, a claim of 5 would leave
    // 10.
    PrefManager::SaveInt(ReferralProcedures::LastClaimedMilestoneKey,
                         std::max(milestone.requiredReferrals,
                                  PrefManager::LoadInt(ReferralProcedures::LastClaimedMilestoneKey, 0)));
  }
  // The transaction has ended with its block, so nothing is awaited inside it. _isClaiming stays
  // true from here on, which turns away further claims during the push and the closing.
  if (pushRecord) co_await PushYaldaRecord();
  Close();
}

void ReferralPopUpManager::OnRegisterWithInvitationClicked() {
  if (_isRegistering || IsClosing()) return;
  const engine::InputField* input = referralInput.Get();
  const std::string code = input ? Trimmed(input->text()) : "";
  // Nothing is sent for an empty code.
  if (code.empty()) return;
  _isRegistering = true;
  if (engine::Button* b = registerWithInvitation.Get()) b->interactable = false;
  // Not owned by the popup: once the server has taken the code, closing the popup must not cut the
  // payment off.
  engine::Spawn(Register(engine::Ref<ReferralPopUpManager>(this), milestones, code));
}

// Static, with its needs passed by value: the shared configuration keeps the rewards readable even
// if the popup is destroyed during a wait.
engine::Task<> ReferralPopUpManager::Register(engine::Ref<ReferralPopUpManager> self,
                                              std::shared_ptr<const ReferralCodeConfig> config,
                                              std::string code) {
  bool paid = false;
  try {
    // Only a code this very call got accepted pays: "has_claimed_referred" alone is also true for a
    // code accepted before, whose reward was paid then.
    const bool accepted = co_await ReferralProcedures::ClaimReferredReward(std::move(code));
    const bool claimed = co_await ReferralProcedures::HasClaimedReferredReward();
    // A code accepted at an earlier time also switches the view, although it pays nothing here.
    if (ReferralPopUpManager* popup = self.Get(); popup && claimed) popup->ShowReferredState(true);
    if (accepted && claimed) {
      const std::string p = PrefManager::LoadBool(YaldaStartedKey, false) ? "yld_" : "";
      if (auto analytics = online::OnlineServices::AnalyticsWrapper()) {
        analytics->SendEvent<online::GameAnalyticsService>(p + "_invite_success");
        analytics->SendEvent<online::FireBaseAnalyticsService>(p + "_invite_success");
      }
      paid = true;
    }
  } catch (const std::exception& e) {
    LogFailure("registering the code failed", e);
  }
  // Looked up again because the popup may have closed during the waits. A failed request comes
  // through here too, so the registering flag is reset on either outcome.
  ReferralPopUpManager* popup = self.Get();
  if (popup) popup->_isRegistering = false;
  // Both branches make the same payment; a popup that still exists is also closed after it.
  if (paid) {
    if (popup)
      popup->GetFixReward();
    else
      PayFixReward(config.get());
    co_return;
  }
  // Reached only when nothing was paid, so the player can try another code.
  if (engine::Button* b = popup ? popup->registerWithInvitation.Get() : nullptr) b->interactable = true;
}

void ReferralPopUpManager::GetFixReward() {
  PayFixReward(milestones.get());
  Close();
}

engine::Task<> ReferralPopUpManager::TryToCalculateYaldaCurrency() {
  if (AddYaldaCurrency()) co_await PushYaldaRecord();
}

void ReferralPopUpManager::CopyPlayerUniqueIdToClipboard() {
  const engine::Text* label = playerUniqueID.Get();
  // While the label is empty, as before the code has arrived, the clipboard keeps what it had.
  if (label && !label->text.empty()) engine::Clipboard::SetText(label->text);
}

void ReferralPopUpManager::PasteFromClipboard() {
  const std::string text = engine::Clipboard::GetText();
  // An empty clipboard does not wipe what was typed. The text goes in as it is; blanks around it
  // are cut off at registration.
  if (engine::InputField* input = referralInput.Get(); input && !text.empty()) input->SetText(text);
}

}  // namespace home
