#include "content/live_ops/yalda_authenticate_template.h"

#include "content/ui/ui_kit.h"
#include "live_ops/yalda/yalda_authenticate_popup.h"
#include "platform/engine/game_object.h"

namespace content {

using namespace content::ui;

live_ops::YaldaAuthenticatePopup* BuildYaldaAuthenticateTab(engine::GameObject* root,
                                                            engine::Vec2 panelSize) {
  root->SetActive(false);
  auto* tab = root->AddComponent<live_ops::YaldaAuthenticatePopup>();
  AddText(Child("Title", root, {0, panelSize.y / 2 - 140}, {800, 90}), "تأیید شماره موبایل", 52, kTitleColor,
          "bold");
  return tab;
}

}  // namespace content
