/*
 * Fills the given root with the phone verification tab and returns its component with the fields
 * set. The form itself comes from AddPhoneCodeForm, and WirePhoneCodeForm copies its parts into
 * the component. The root is switched off before the component is added, so it can't wake with its
 * fields still empty.
 */
#include "content/live_ops/yalda_authenticate_template.h"

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "live_ops/yalda/yalda_authenticate_popup.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace content {

using namespace content::ui;

live_ops::YaldaAuthenticatePopup* BuildYaldaAuthenticateTab(engine::GameObject* root,
                                                            engine::Vec2 panelSize) {
  root->SetActive(false);
  auto* tab = root->AddComponent<live_ops::YaldaAuthenticatePopup>();
  const float top = panelSize.y / 2;
  AddText(Child("Title", root, {0, top - 140}, {800, 90}), "تأیید شماره موبایل", 52, kTitleColor, "bold");
  AddText(Child("Subtitle", root, {0, top - 240}, {800, 90}), "برای شرکت در مسابقه‌ی یلدا شماره‌ات را تأیید کن",
          38, kBodyColor);
  tab->infoButton =
      AddButton("InfoButton", root, {panelSize.x / 2 - 70, top - 70}, {104, 104}, "؟", true).button;
  // With a panel 1700 high, top is 850: the form starts at 430 and its error line sits at 430 -
  // 620 = -190.
  WirePhoneCodeForm(*tab, AddPhoneCodeForm(root, top - 420));
  tab->closeButton = CloseCross(root, panelSize);
  return tab;
}

}  // namespace content
