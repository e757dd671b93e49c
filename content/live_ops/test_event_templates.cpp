/*
 * Builds the test event's home button and popups, and the two bars on the home page that hold
 * event buttons. The information popups share one builder and the block popups another, which
 * takes the component type as a template parameter. Small lambdas supply the texts, because a
 * registered builder receives only the root. The bars are not templates: AddEventButtonBars puts
 * them directly on a page and gives their transforms to a view component there.
 */
#include "content/live_ops/test_event_templates.h"

#include <memory>
#include <string>
#include <utility>

#include "content/live_ops/event_template_kit.h"
#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "foundation/popups/text_popup.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "live_ops/events/block_popups.h"
#include "live_ops/events/event_button_activation_view.h"
#include "live_ops/events/test_liveops_hud_button.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/vertical_layout_group.h"

namespace content {

namespace {

using namespace engine;
using namespace content::ui;

constexpr const char* kJellyEnter = "JellyEnter";
constexpr const char* kJellyExit = "JellyExit";
constexpr const char* kEventTitle = "رویداد آزمایشی";
constexpr float kBarWidth = 220;
constexpr float kBarHeight = 700;

// A bar down one side of the page, its buttons stacked from the top in the order they were added.
RectTransform* Bar(const std::string& name, GameObject* page, bool left) {
  GameObject* bar = Child(name, page, {0, 0}, {kBarWidth, kBarHeight});
  RectTransform& t = bar->transform();
  // Anchor and pivot are the same top corner of the page, so the bar keeps its distance from that
  // corner whatever the page's size. The offsets then point inwards: the left bar's edge is 20 in
  // from the left and its top 200 down, the right bar's 20 in from the right and 400 down.
  t.anchorMin = t.anchorMax = {left ? 0.f : 1.f, 1};
  t.pivot = {left ? 0.f : 1.f, 1};
  // The right one starts below the profile picture.
  t.anchoredPosition = {left ? 20.f : -20.f, left ? -200.f : -400.f};
  auto* column = bar->AddComponent<VerticalLayoutGroup>();
  column->spacing = 20;
  // Keeps the buttons at their own height, 20 apart from the top, instead of spreading them over
  // the bar's 700.
  column->childForceExpandHeight = false;
  column->childForceExpandWidth = false;
  return &t;
}

// A block popup: the event's title, a message and one button that lets the player go on.
template <class Popup>
void BuildBlockPopup(GameObject& root, const std::string& title, const std::string& message,
                     const std::string& buttonLabel) {
  // Popup can be any component that has a rectTransform, the two animation keys and a Close
  // method. No cross is added here, so the continue button is the one way out that this builder
  // provides.
  const Vec2 size{900, 760};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<Popup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 260}, {760, 120}), title, 64, kTitleColor, "bold");
  AddImage(Child("Icon", panel, {0, 100}, {180, 180}), "tiles/Star", Color::White(), ImageType::Simple);
  AddText(Child("Message", panel, {0, -60}, {780, 160}), message, 46, kBodyColor);
  Button* go = AddButton("ContinueButton", panel, {0, -250}, {380, 150}, buttonLabel).button;
  // A second tap while it closes would run its continuation twice.
  go->onClick.AddListener([popup, tapped = std::make_shared<bool>(false)] {
    // exchange returns the old value while setting the new one: the first tap reads false and
    // closes, later taps read true and return. The flag is in a shared_ptr so that copies of the
    // listener share it. It is made anew for each popup built and is not reset, so one instance
    // can be closed from this button once.
    if (std::exchange(*tapped, true)) return;
    popup->Close();
  });
}

void BuildButton(GameObject& root) {
  EventButtonParts parts = AddEventButton(root, Color::Hex(0x7C4DCC), "tiles/Star");
  auto* hud = root.AddComponent<live_ops::TestLiveopsHudButton>();
  hud->button = parts.button;
  hud->timerView = parts.timerView;
}

// Serves both the start and the progress message, which differ only in their text. The title and
// text labels are also kept on the component, so they can be changed after building.
void BuildMainPopup(GameObject& root, const std::string& text) {
  const Vec2 size{900, 760};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<foundation::TextPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  popup->title = AddText(Child("Title", panel, {0, 260}, {760, 120}), kEventTitle, 64, kTitleColor, "bold");
  AddImage(Child("Icon", panel, {0, 100}, {180, 180}), "tiles/Star", Color::White(), ImageType::Simple);
  popup->text = AddText(Child("Text", panel, {0, -60}, {780, 160}), text, 46, kBodyColor);
  // The OK button and the cross go into the same list, so both are plain ways to close and neither
  // needs a listener here.
  popup->closeButtons.emplace_back(AddButton("OkButton", panel, {0, -250}, {380, 150}, "باشه").button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

// Call it once for a page: each call adds another view and another pair of bars.
void AddEventButtonBars(GameObject* homePage) {
  auto* view = homePage->AddComponent<live_ops::EventButtonActivationView>();
  view->leftBarTransform = Bar("LeftEventBar", homePage, true);
  view->rightBarTransform = Bar("RightEventBar", homePage, false);
}

void RegisterTestEventTemplates(Assets& assets) {
  assets.RegisterTemplate("TestLiveopsButton", BuildButton);
  // The lambda captures nothing and fixes the text, which turns the two-argument builder into one
  // that takes just a root.
  assets.RegisterTemplate("TestLiveopsPopup", [](GameObject& root) {
    BuildMainPopup(root,
                   "رویداد آزمایشی شروع شد! تا پایان امروز همراه مرحله‌هایت "
                   "است.");
  });
  assets.RegisterTemplate("TestLiveopsProgressPopup", [](GameObject& root) {
    BuildMainPopup(root, "آفرین! بردِ آخرت در رویداد آزمایشی پیشرفت به حساب آمد.");
  });
  assets.RegisterTemplate("TestLiveopsStartBlockPopup", [](GameObject& root) {
    // The block popups differ in component type as well as in wording, so the type is chosen here,
    // at registration.
    BuildBlockPopup<live_ops::BaseStartBlockPopup>(
        root, kEventTitle, "این مرحله را با رویداد آزمایشی بازی می‌کنی.",
        "شروع");
  });
  assets.RegisterTemplate("TestLiveopsWinBlockPopup", [](GameObject& root) {
    BuildBlockPopup<live_ops::BaseWinBlockPopup>(root, "آفرین!", "این برد در رویداد آزمایشی ثبت شد.",
                                                 "ادامه");
  });
}

}  // namespace content
