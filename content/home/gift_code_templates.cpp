/*
 * Builds the gift code popup: a framed panel with title, message, text field, submit button and
 * close cross, each interactive part handed to the GiftCodePopup component. The code sets no click
 * handlers of its own.
 */
#include "content/home/gift_code_templates.h"

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "home/gift_code/gift_code_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

void BuildGiftCodePopup(GameObject& root) {
  const Vec2 size{900, 820};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<home::GiftCodePopup>();
  // The popup is given the panel's rectangle, not the root's.
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  AddText(Child("Title", panel, {0, 290}, {680, 110}), "کد هدیه", 64, kTitleColor, "bold");
  AddText(Child("Message", panel, {0, 170}, {780, 90}), "کد هدیه‌ات را اینجا بنویس", 44,
          kBodyColor);
  popup->inputField = AddInputField("InputField", panel, {0, 30}, {720, 130}, "وارد کردن کد");
  popup->submitButton = AddButton("SubmitButton", panel, {0, -140}, {420, 150}, "دریافت هدیه").button;
  // An empty holder, with no text of its own. Its top edge at -245 lies below the submit button's
  // lower edge at -215, so a message here does not cover the button.
  popup->errorParent = &Child("ErrorParent", panel, {0, -290}, {800, 90})->transform();
  popup->closeButton = CloseCross(panel, size);
}

}  // namespace

void RegisterGiftCodeTemplates(Assets& assets) {
  assets.RegisterTemplate(home::GiftCodePopup::kPopupKey, BuildGiftCodePopup);
}

}  // namespace content
