/*
 * Fills in the settings page's labels, connects its buttons and starts collecting new referrals in
 * the background. Awake does this once, and UpdateUi redraws the labels and account buttons later.
 * The button callbacks and the referral coroutine can outlive the page, so they reach it through a
 * Ref that they check first.
 */
#include "home/settings/setting_tab_info_updater.h"

#include <stdexcept>
#include <vector>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "home/gift_code/gift_code_container.h"
#include "home/gift_code/gift_code_popup.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/referral/referral_procedures.h"
#include "home/services/home_services.h"
#include "online/phone_auth/phone_authenticate_button.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/text.h"
#include "platform/services/app_info/app_info.h"
#include "platform/services/url/url_opener.h"

namespace home {

void SettingTabInfoUpdater::Awake() {
  engine::Ref<SettingTabInfoUpdater> self(this);
  if (engine::Button* b = supportButton.Get())
    b->onClick.AddListener([self] {
      // The address is read at the moment of the tap, so a supportUrl set after Awake still
      // counts.
      if (SettingTabInfoUpdater* me = self.Get()) me->OpenWebsite(me->supportUrl);
    });
  if (engine::Button* b = copyDeviceInfoButton.Get())
    b->onClick.AddListener([self] {
      if (SettingTabInfoUpdater* me = self.Get()) me->CopyDeviceInfo();
    });
  if (engine::Button* b = giftCodeButton.Get())
    b->onClick.AddListener([self] {
      if (SettingTabInfoUpdater* me = self.Get()) me->OpenGiftCodePopup();
    });
  ShowPlayerData();
  if (online::PhoneAuthenticateButton* account = phoneAuthenticateButton.Get()) account->Initialize(this);
  // Not owned by the page: an answer that arrives after the page has gone is still recorded.
  engine::Spawn(CacheDataFromServer());
}

void SettingTabInfoUpdater::UpdateUi() {
  ShowPlayerData();
  std::vector<online::PhoneAuthenticateButton*> buttons;
  gameObject().GetComponentsInChildren<online::PhoneAuthenticateButton>(buttons, true);
  for (online::PhoneAuthenticateButton* button : buttons) button->UpdateUi();
}

void SettingTabInfoUpdater::ShowPlayerData() {
  // The unique id logs the device in, so the page shows, and copies, the public id in its place.
  if (engine::Text* text = uniqueId.Get()) {
    std::string id;
    // Without a data manager the id stays empty and the label shows just its prefix.
    if (auto& data = foundation::FoundationServices::DataManager()) {
      // Comes before the id is read. It runs on each refresh, not only the first.
      data->Initialize();
      id = foundation::PublicId::Of(data->PlayerUniqueId());
    }
    text->text = IdPrefix + id;
  }
  if (engine::Text* text = version.Get()) text->text = VersionPrefix + platform::AppInfo::Version();
}

void SettingTabInfoUpdater::CopyDeviceInfo() {
  // The text comes from the label, so ShowPlayerData must have filled it first; Awake sees to
  // that.
  if (const engine::Text* text = uniqueId.Get()) engine::Clipboard::SetText(text->text);
}

void SettingTabInfoUpdater::OpenWebsite(const std::string& url) {
  // With no address set, the tap does nothing.
  if (!url.empty()) platform::UrlOpener::Shared().OpenUrl(url);
}

void SettingTabInfoUpdater::OpenGiftCodePopup() {
  // Two taps that reach the button before the popup covers it would queue a second popup, and hand the
  // logic the one still hidden.
  if (_giftCodePopup.Get()) return;
  auto* popup =
      foundation::FoundationServices::PopupManager()->ShowPopup<GiftCodePopup>(GiftCodePopup::kPopupKey);
  // Remembered so that the check above can turn away further taps. The Ref reads as null once the
  // popup is destroyed, and the button works again.
  _giftCodePopup = popup;
  // Without a gift-code container the popup is still queued, but no logic is attached to it.
  if (auto& gifts = HomeServices::GiftCodeContainer()) gifts->GiftCodeLogic->Initialize(popup);
}

void SettingTabInfoUpdater::SetNotificationState(bool state) {
  if (engine::CanvasGroup* dot = referralNotification.Get())
    engine::DOFade(dot, state ? 1.f : 0.f, NotificationFadeSeconds);
}

engine::Task<> SettingTabInfoUpdater::CacheDataFromServer() {
  // Taken before the first wait, because afterwards the page may be gone and its members must not
  // be touched directly.
  engine::Ref<SettingTabInfoUpdater> self(this);
  int newReferrals = 0;
  try {
    newReferrals = co_await ReferralProcedures::CollectNewReferrals();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Failed to cache data from server: ") + e.what());
    // Leaves before the dots are touched, so a failed request does not turn off one that is
    // already lit.
    co_return;
  }
  if (SettingTabInfoUpdater* me = self.Get()) {
    // Both dots follow the same test: 0 new referrals turns them off, 1 or more turns them on. If
    // the page has gone, neither is changed.
    if (auto manager = HomeServices::MainMenuManager())
      manager->SetNotifOnMenuButton(MenuType::Setting, newReferrals >= 1);
    me->SetNotificationState(newReferrals >= 1);
  }
  // Uses only the local count, so it is valid without the page.
  engine::Debug::Log("Unclaimed reward: " + std::to_string(newReferrals));
}

engine::Task<int> SettingTabInfoUpdater::GetUnclaimedReferrerReward() {
  return ReferralProcedures::GetUnclaimedReferrerReward();
}

void SettingTabInfoUpdater::UpdateReferralProgress(int newReferrals) {
  ReferralProcedures::UpdateReferralProgress(newReferrals);
}

}  // namespace home
