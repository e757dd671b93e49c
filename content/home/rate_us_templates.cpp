/*
 * Lays out the popup that asks for a rating and marks the spot on a page where its shortcut
 * belongs. The popup's builder is registered under the key RateUsPopup declares, while
 * AddRateUsShortcut is called directly by whoever builds the page. In both cases the home
 * component gets its widgets through plain fields.
 */
#include "content/home/rate_us_templates.h"

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "home/rate_us/rate_us_button_activator.h"
#include "home/rate_us/rate_us_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

void BuildRateUsPopup(GameObject& root) {
  const Vec2 size{900, 820};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<home::RateUsPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  AddText(Child("Title", panel, {0, 300}, {760, 110}), "امتیاز بده!", 64, kTitleColor, "bold");
  AddText(Child("Message", panel, {0, 170}, {780, 130}),
          "از بازی خوشت آمده؟ با امتیاز و نظرت به ما دلگرمی بده", 44, kBodyColor);
  // The stars' centres run from 320 down to -320 in steps of 160. With 140-wide stars the outer
  // edges reach 390, inside the row's half width of 400.
  GameObject* row = Child("Stars", panel, {0, -10}, {800, 150});
  for (int i = 0; i < 5; ++i) {
    // The first star on the right, where a right-to-left reader starts.
    GameObject* star = Child("Star" + std::to_string(i + 1), row, {320.f - 160.f * i, 0}, {140, 140});
    AddImage(star, "tiles/Star", Color::White(), ImageType::Simple);
    // The order matters: index 0 is the rightmost star, and the list runs leftwards from there.
    popup->stars.emplace_back(&star->transform());
  }
  popup->openLinkButton =
      AddButton("RateButton", panel, {200, -250}, {340, 150}, "امتیاز می‌دهم").button;
  popup->closeButtons.emplace_back(
      AddButton("LaterButton", panel, {-200, -250}, {340, 150}, "بعداً", true).button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void AddRateUsShortcut(GameObject* page) {
  // An empty placeholder: only its position and size count, and the activator receives its
  // transform as the target.
  GameObject* target = Child("RateUsTarget", page, {0, -580}, {190, 220});
  page->AddComponent<home::RateUsButtonActivator>()->rateUsTargetPos = &target->transform();
}

void RegisterRateUsTemplates(Assets& assets) {
  assets.RegisterTemplate(home::RateUsPopup::PopupKey, BuildRateUsPopup);
}

}  // namespace content
