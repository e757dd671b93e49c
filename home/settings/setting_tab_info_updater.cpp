#include "home/settings/setting_tab_info_updater.h"

#include <vector>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/services/foundation_services.h"
#include "online/phone_auth/phone_authenticate_button.h"
#include "platform/engine/clipboard.h"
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
      if (SettingTabInfoUpdater* me = self.Get()) me->OpenWebsite(me->supportUrl);
    });
  if (engine::Button* b = copyDeviceInfoButton.Get())
    b->onClick.AddListener([self] {
      if (SettingTabInfoUpdater* me = self.Get()) me->CopyDeviceInfo();
    });
  ShowPlayerData();
  if (online::PhoneAuthenticateButton* account = phoneAuthenticateButton.Get()) account->Initialize(this);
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
    if (auto& data = foundation::FoundationServices::DataManager()) {
      data->Initialize();
      id = foundation::PublicId::Of(data->PlayerUniqueId());
    }
    text->text = IdPrefix + id;
  }
  if (engine::Text* text = version.Get()) text->text = VersionPrefix + platform::AppInfo::Version();
}

void SettingTabInfoUpdater::CopyDeviceInfo() {
  if (const engine::Text* text = uniqueId.Get()) engine::Clipboard::SetText(text->text);
}

void SettingTabInfoUpdater::OpenWebsite(const std::string& url) {
  if (!url.empty()) platform::UrlOpener::Shared().OpenUrl(url);
}

void SettingTabInfoUpdater::SetNotificationState(bool state) {
  if (engine::CanvasGroup* dot = referralNotification.Get()) engine::DOFade(dot, state ? 1.f : 0.f, 0.1f);
}

}  // namespace home
