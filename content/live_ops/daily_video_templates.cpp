/*
 * Assembles the daily video's home-screen button and its popup as object trees, and registers a
 * builder function for both under string keys. A builder creates its children and stores pointers
 * to them in the fields of the live-ops components it adds. A child and the field that refers to
 * it therefore have to change together.
 */
#include "content/live_ops/daily_video_templates.h"

#include "content/live_ops/event_template_kit.h"
#include "content/ui/ui_kit.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_button.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

constexpr const char* kVideoIcon = "liveops/VideoIcon";

void BuildButton(GameObject& root) {
  EventButtonParts parts = AddEventButton(root, Color::Hex(0x2E8B57), kVideoIcon, "ویدیو روزانه");
  auto* hud = root.AddComponent<live_ops::HourlyAdvertisementButton>();
  hud->button = parts.button;
  // The plate's local-clock view stays idle; the button's own view writes its text from the server clock.
  hud->timerView = parts.timerView;
  hud->timerText = parts.timerView->timerText;
  // The ready word where the count-down stands.
  Text* ready = AddText(Child("Ready", &root, {0, -72}, {190, 50}),
                        live_ops::HourlyAdvertisementButton::kReadyText, 32, Color::Hex(0xFFF3B0), "bold");
  // The captioned plate puts its timer text in this same rectangle, 190 by 50 at y -72, so the two
  // texts would overlap if both were active; the ready word starts hidden.
  ready->gameObject().SetActive(false);
  hud->successText = ready;
}

void BuildPopup(GameObject& root) {
  const Vec2 size{900, 1000};
  GameObject* panel = nullptr;
  // `panel` is passed by reference and is null until this call fills it, so everything parented to
  // the panel has to be built afterwards.
  auto* popup = AddEventPopup<live_ops::HourlyAdvertisementPopup>(root, size, panel);
  AddText(Child("Title", panel, {0, 380}, {760, 120}), "ویدیو روزانه", 66, kTitleColor, "bold");
  auto* handler = panel->AddComponent<live_ops::HourlyAdvertisementHandler>();
  GameObject* icon = Child("AdvIcon", panel, {0, 170}, {240, 240});
  AddImage(icon, kVideoIcon, Color::White(), ImageType::Simple)->preserveAspect = true;
  handler->advIcon = icon;
  // The count-down in place of the icon while the next video waits.
  GameObject* timer = Child("TimerObject", panel, {0, 170}, {640, 200});
  AddImage(timer, "ui/panel", Color::Hex(0xF3E6CC));
  AddText(Child("Caption", timer, {0, 45}, {600, 60}), "ویدیوی بعدی تا", 38, kBodyColor);
  handler->timerText = AddText(Child("Time", timer, {0, -35}, {600, 80}), "", 52, kTitleColor, "bold");
  // Icon and count-down share the centre {0, 170}, so just one of them starts active.
  timer->SetActive(false);
  handler->timerObject = timer;
  handler->description = AddText(Child("Description", panel, {0, -80}, {760, 200}), "", 44, kBodyColor);
  LabelledButton submit = AddButton("SubmitButton", panel, {0, -330}, {420, 160}, "");
  handler->submitButton = submit.button;
  handler->buttonTitle = submit.label;
  // The popup controller sits on the root and the handler on the panel, so they are linked both
  // ways by pointer here.
  handler->hourlyAdvertisementPopup = popup;
  popup->hourlyAdvertisementHandler = handler;
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void RegisterDailyVideoTemplates(Assets& assets) {
  assets.RegisterTemplate("HourlyAdvertisementButton", BuildButton);
  assets.RegisterTemplate("HourlyAdvertisementPopup", BuildPopup);
}

}  // namespace content
