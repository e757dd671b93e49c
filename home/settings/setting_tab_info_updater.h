#pragma once
#include <string>

#include "home/referral/referral_procedures.h"
#include "online/phone_auth/account_state_view.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace online {
class PhoneAuthenticateButton;
}

namespace home {

class GiftCodePopup;

// The settings page's information: the player's public id and the application's version, the copy
// and support buttons, and the account button, which it refreshes after the account changes. When
// created it also collects the referrals newly credited to this player as a referrer, adds them to the
// referral total and lights the Setting tab's dot and its own when there are any.
class SettingTabInfoUpdater : public online::AccountStateView {
 public:
  static constexpr const char* IdPrefix = "Uid : ";
  static constexpr const char* VersionPrefix = "App Version : ";
  static constexpr const char* TotalReferralCountKey = ReferralProcedures::TotalReferralCountKey;
  static constexpr float NotificationFadeSeconds = 0.1f;

  engine::Ref<engine::Text> uniqueId;
  engine::Ref<engine::Text> version;
  engine::Ref<engine::Button> supportButton;
  std::string supportUrl;
  engine::Ref<engine::CanvasGroup> referralNotification;
  engine::Ref<engine::Button> copyDeviceInfoButton;
  engine::Ref<engine::Button> giftCodeButton;
  engine::Ref<online::PhoneAuthenticateButton> phoneAuthenticateButton;

  // The labels, then every account button beneath the page; callable at any time while the page lives.
  void UpdateUi() override;
  void ShowPlayerData();
  // Copies the id label's whole text, its prefix included.
  void CopyDeviceInfo();
  void OpenWebsite(const std::string& url);
  void SetNotificationState(bool state);
  // Queues "GiftCodePopup" and hands it to the gift-code logic; nothing while the one it queued lives.
  void OpenGiftCodePopup();

  // Asks the server for the new referrals, records them and shows the dots. A failure is logged and
  // changes nothing. The count is recorded even when the page has gone meanwhile, since the server
  // has counted those referrals as paid out.
  engine::Task<> CacheDataFromServer();
  // ReferralProcedures': the referrals credited since the last ask (fails when the server cannot be
  // asked or its answer read), and the total they add to.
  static engine::Task<int> GetUnclaimedReferrerReward();
  static void UpdateReferralProgress(int newReferrals);

 protected:
  void Awake() override;

 private:
  engine::Ref<GiftCodePopup> _giftCodePopup;
};

}  // namespace home
