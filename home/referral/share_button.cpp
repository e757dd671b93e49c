/*
 * Awake hooks the button's click to Share, which gives the share sheet the fixed subject and text
 * with a store address ending in this application's package id.
 */
#include "home/referral/share_button.h"

#include "platform/engine/ui/button.h"
#include "platform/services/app_info/app_info.h"
#include "platform/services/share/share_sheet.h"

namespace home {

void ShareButton::Awake() {
  if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { Share(); });
}

void ShareButton::Share() {
  platform::ShareSheet::Shared().Share(Subject, Text, StorePageAddress());
}

std::string ShareButton::StorePageAddress() {
  return StorePagePrefix + platform::AppInfo::PackageId();
}

}  // namespace home
