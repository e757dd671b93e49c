/*
 * Builds the common popups and widgets and the pieces other templates share. A typical builder
 * calls PopupFrame for the canvas, shade and panel, adds its component to the root, then hangs
 * texts and buttons on the panel and stores them in the component's fields. The table kTemplates
 * pairs each key with its builder, and both RegisterPopupTemplates and PopupTemplateKeys walk it,
 * so the registered keys and the reported ones stay the same. The frame, close cross, spinner and
 * phone form stand outside the unnamed namespace because the header offers them to other files.
 */
#include "content/popups/popup_templates.h"

#include <cmath>

#include "content/ui/ui_kit.h"
#include "foundation/popups/animated_error.h"
#include "foundation/popups/flow_text_popup.h"
#include "foundation/popups/mini_loading_popup.h"
#include "foundation/popups/preview_popup.h"
#include "foundation/popups/spinning_mini_loading_handler.h"
#include "foundation/popups/text_popup.h"
#include "foundation/popups/yes_no_popup.h"
#include "online/phone_auth/authentication_popup.h"
#include "online/recovery/game_recovery_page_view.h"
#include "online/recovery/recovery_page_controller.h"
#include "online/update/game_update_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"

namespace content {

engine::GameObject* PopupFrame(engine::GameObject& root, engine::Vec2 panelSize, engine::GameObject** dim) {
  using namespace engine;
  using namespace content::ui;
  MakeScreenCanvas(root, kPopupSortingOrder);
  // Added before the panel so that the panel is drawn over it.
  GameObject* shade = Fill("Dim", &root);
  shade->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
  if (dim) *dim = shade;
  GameObject* panel = Child("Panel", &root, {0, 0}, panelSize);
  // Makes the bare panel catch taps between its buttons, so they don't fall through to the shade
  // behind it.
  AddImage(panel, "ui/panel")->raycastTarget = true;
  return panel;
}

// On a 900 by 700 panel the centre lands at (-380, 280). The button is 104 wide, so its edges stay
// 70 - 52 = 18 inside the panel's corner. Pass the same size the panel was made with, or the cross
// drifts off the corner.
engine::Button* CloseCross(engine::GameObject* panel, engine::Vec2 panelSize) {
  using namespace content::ui;
  LabelledButton cross =
      AddButton("CloseButton", panel, {-panelSize.x / 2 + 70, panelSize.y / 2 - 70}, {104, 104}, "×", true);
  cross.label->fontSize = 64;
  return cross.button;
}

namespace {

using namespace engine;
using namespace content::ui;

// The popup animations these templates name; each must be in "UIAnimationRepo".
constexpr const char* kJellyEnter = "JellyEnter";
constexpr const char* kJellyExit = "JellyExit";
constexpr const char* kFadeIn = "FadeIn";

void BuildTextPopup(GameObject& root) {
  const Vec2 size{900, 700};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<foundation::TextPopup>();
  // The animations get the panel and not the root, so the shade stands still while the panel
  // moves.
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  popup->title = AddText(Child("Title", panel, {0, 230}, {700, 120}), "", 64, kTitleColor, "bold");
  popup->text = AddText(Child("Text", panel, {0, 20}, {780, 280}), "", 46, kBodyColor);
  // Both this button and the cross go into closeButtons, so either one dismisses the popup.
  popup->closeButtons.emplace_back(AddButton("OkButton", panel, {0, -230}, {380, 150}, "باشه").button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

void BuildYesNoPopup(GameObject& root) {
  const Vec2 size{900, 760};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<foundation::YesNoPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  popup->title = AddText(Child("Title", panel, {0, 255}, {680, 120}), "", 64, kTitleColor, "bold");
  popup->message = AddText(Child("Message", panel, {0, 40}, {780, 280}), "", 46, kBodyColor);
  // Right to left: the answer that goes on sits on the right.
  LabelledButton submit = AddButton("SubmitButton", panel, {200, -240}, {340, 150}, "بله");
  // The two answers span x 30 to 370 and -370 to -30, with a gap of 60 between them.
  LabelledButton cancel = AddButton("CancelButton", panel, {-200, -240}, {340, 150}, "خیر", true);
  popup->submitButton = submit.button;
  // The labels are stored beside the buttons so the popup can replace the default captions with
  // its own.
  popup->submitButtonTitle = submit.label;
  popup->cancelButton = cancel.button;
  popup->cancelButtonTitle = cancel.label;
  popup->closeButton = CloseCross(panel, size);
}

}  // namespace

GameObject* AddSpinner(GameObject* parent, Vec2 offset) {
  GameObject* spinner = Child("Spinner", parent, offset, {180, 180});
  // Eight dots round a circle, fading towards the tail; the spinner turns them a dot at a time.
  for (int i = 0; i < 8; ++i) {
    // Steps of a quarter of pi, or 45 degrees: dot 0 sits at (70, 0) and dot 2 at about (0, 70).
    const float angle = 3.14159265f / 4 * static_cast<float>(i);
    GameObject* dot =
        Child("Dot" + std::to_string(i), spinner, {70 * std::cos(angle), 70 * std::sin(angle)}, {40, 40});
    // Alpha drops by 0.1 a dot, from 1 for dot 0 to 0.3 for dot 7, so the last one is still
    // visible.
    AddImage(dot, "ui/button", Color{1, 1, 1, 1 - 0.1f * static_cast<float>(i)}, ImageType::Simple);
  }
  auto* spin = spinner->AddComponent<foundation::SpinningMiniLoadingHandler>();
  spin->spinningObject = &spinner->transform();
  // Must equal the number of dots above: an eighth of a turn is 45 degrees, which puts each dot
  // exactly where its neighbour was. Any other count would make the ring jump between places.
  spin->sectionNumber = 8;
  spin->duration = 0.1f;
  return spinner;
}

namespace {

// Has no button, so the player gets nothing here to close it with; the code that opened it has to
// end the wait.
void BuildMiniLoadingPopup(GameObject& root) {
  GameObject* panel = PopupFrame(root, {300, 300});
  auto* popup = root.AddComponent<foundation::MiniLoadingPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kFadeIn;
  AddSpinner(panel, {0, 0});
}

void BuildPreviewPopup(GameObject& root) {
  const Vec2 size{900, 1000};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<foundation::PreviewPopup>();
  popup->rectTransform = &panel->transform();
  popup->exitAnimationKey = kJellyExit;
  // Sits on the root, so its alpha fades the shade and the panel together.
  popup->canvasGroup = root.AddComponent<CanvasGroup>();
  popup->title = AddText(Child("Title", panel, {0, 390}, {700, 110}), "", 62, kTitleColor, "bold");
  // A RawImage shows a texture directly, unlike the sprite-based Image of the other pictures here.
  auto* item = Child("PreviewItem", panel, {0, 130}, {300, 300})->AddComponent<RawImage>();
  item->raycastTarget = false;
  popup->previewItem = item;
  popup->subTitle = AddText(Child("SubTitle", panel, {0, -90}, {780, 90}), "", 48, kTitleColor, "bold");
  popup->description = AddText(Child("Description", panel, {0, -250}, {780, 200}), "", 42, kBodyColor);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
  popup->closeButtons.emplace_back(AddButton("OkButton", panel, {0, -410}, {360, 130}, "باشه").button);
}

// A bare line of text without a frame or canvas of its own, so it needs a parent that is already
// on one. Its 800 by 90 matches the ErrorParent that AddPhoneCodeForm makes.
void BuildAnimatedError(GameObject& root) {
  root.transform().sizeDelta = {800, 90};
  auto* error = root.AddComponent<foundation::AnimatedError>();
  error->errorText = AddText(Fill("ErrorText", &root), "", 40, Color::Hex(0xD32F2F), "bold");
}

void BuildFlowTextPopup(GameObject& root) {
  root.transform().sizeDelta = {900, 110};
  // Goes on before the toast, so it is already there when FlowTextPopup is added; no field passes
  // it along.
  root.AddComponent<CanvasGroup>();
  auto* toast = root.AddComponent<foundation::FlowTextPopup>();
  toast->textComponent = AddText(Fill("Text", &root), "", 52, Color::White(), "bold");
}

void BuildGameUpdatePopup(GameObject& root) {
  const Vec2 size{900, 760};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<online::GameUpdatePopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 255}, {680, 120}), "به‌روزرسانی", 64, kTitleColor, "bold");
  AddText(Child("Message", panel, {0, 40}, {780, 280}),
          "نسخه‌ی تازه‌ی بازی آماده است.", 46, kBodyColor);
  // Kept in its own field and out of closeButtons, so pressing it is not wired as a plain close as
  // the cross is.
  popup->submitButton =
      AddButton("SubmitButton", panel, {0, -240}, {380, 150}, "به‌روزرسانی").button;
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

void BuildAuthenticationPopup(GameObject& root) {
  const Vec2 size{900, 980};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<online::AuthenticationPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 370}, {680, 110}), "اتصال به حساب", 60, kTitleColor, "bold");
  // From 240 the form runs down to its error line at 240 - 620 = -380, whose lower edge at -425 is
  // still above the panel's bottom at -490.
  WirePhoneCodeForm(*popup, AddPhoneCodeForm(panel, 240));
  popup->closeButton = CloseCross(panel, size);
}

// The local data and the cloud copy side by side, right to left: the row's name, this device, the copy.
void BuildRecoveryPage(GameObject& root) {
  // The page gets no close cross: its two buttons, restore and keep this device, are the only ones
  // on it.
  const Vec2 size{960, 1120};
  GameObject* panel = PopupFrame(root, size);
  auto* view = root.AddComponent<online::GameRecoveryPageView>();
  AddText(Child("Title", panel, {0, 440}, {800, 120}), "بازیابی اطلاعات", 60, kTitleColor, "bold");
  AddText(Child("Offline", panel, {40, 300}, {280, 90}), "این دستگاه", 42, kTitleColor, "bold");
  AddText(Child("Online", panel, {-260, 300}, {280, 90}), "روی سرور", 42, kTitleColor, "bold");
  // The last two members point at the view's own fields, so the loop below can create a text and
  // store it in the right field without a separate block for each row.
  struct Row {
    const char* name;
    const char* label;
    engine::Ref<Text>* offline;
    engine::Ref<Text>* online;
  };
  const Row rows[] = {{"Room", "اتاق", &view->roomNumberOffline, &view->roomNumberOnline},
                      {"Level", "مرحله", &view->levelOffline, &view->levelOnline},
                      {"Coin", "سکه", &view->coinOffline, &view->coinOnline},
                      {"Star", "ستاره", &view->starOffline, &view->starOnline}};
  // Rows land at y 170, 45, -80 and -205. Each is 110 high and the step is 125, which leaves 15
  // between them and room for the controls at -400.
  float y = 170;
  for (const Row& row : rows) {
    GameObject* line = Child(row.name, panel, {0, y}, {880, 110});
    // Each row is centred on the panel, so x 40 and -260 in it line up with the column headings
    // placed at the same x on the panel.
    AddText(Child("Name", line, {320, 0}, {220, 100}), row.label, 44, kBodyColor);
    *row.offline = AddText(Child("Offline", line, {40, 0}, {280, 100}), "", 48, kBodyColor, "bold");
    *row.online = AddText(Child("Online", line, {-260, 0}, {280, 100}), "", 48, kBodyColor, "bold");
    y -= 125;
  }
  GameObject* controls = Child("Controls", panel, {0, -400}, {880, 160});
  // Reads nothing itself at this point; it gets the view and the two buttons, and shares the root
  // with the view.
  auto* controller = root.AddComponent<online::RecoveryPageController>();
  controller->pageView = view;
  controller->recovery =
      AddButton("RecoveryButton", controls, {210, 0}, {400, 140}, "بازیابی از سرور").button;
  controller->discard =
      AddButton("DiscardButton", controls, {-210, 0}, {400, 140}, "همین دستگاه", true).button;
}

struct Entry {
  const char* key;
  void (*build)(GameObject&);
};
// A new popup needs one entry here to be both registered and listed. The entry order is the order
// PopupTemplateKeys returns.
constexpr Entry kTemplates[] = {
    {"TextPopup", BuildTextPopup},
    {"YesNoPopup", BuildYesNoPopup},
    {"MiniLoadingPopup", BuildMiniLoadingPopup},
    {"PreviewPopup", BuildPreviewPopup},
    {"AnimatedError", BuildAnimatedError},
    {"FlowTextPopup", BuildFlowTextPopup},
    {"GameUpdatePopup", BuildGameUpdatePopup},
    {"AuthenticationPopup", BuildAuthenticationPopup},
    {online::RecoveryPageController::TemplateKey, BuildRecoveryPage},
};

}  // namespace

// Lays the form out downwards from `y`: number at y, entry at y - 160, count-down at y - 310,
// submit at y - 470, errors at y - 620. The caller must leave about 665 below `y`. Nothing is kept
// here; the returned pointers belong to objects under `panel`.
PhoneCodeFormParts AddPhoneCodeForm(GameObject* panel, float y) {
  PhoneCodeFormParts parts{};
  GameObject* given = Child("GivenPhoneNumberHolder", panel, {0, y}, {780, 90});
  parts.givenPhoneNumberHolder = given;
  parts.givenPhoneNumber = AddText(Child("GivenPhoneNumber", given, {90, 0}, {560, 90}), "", 46, kBodyColor);
  // Covers x -380 to -220 of the line, while the number's text spans -190 to 370, so the two never
  // touch.
  LabelledButton edit = AddButton("EditPhoneNumberButton", given, {-300, 0}, {160, 86}, "ویرایش", true);
  edit.label->fontSize = 36;
  parts.editPhoneNumberButton = edit.button;
  Image* cover = AddImage(Fill("DarkCover", &edit.button->gameObject()), "ui/panel", {0, 0, 0, 0.45f},
                          ImageType::Filled);
  // A Filled image draws just the share given by fillAmount, so at 0 the cover is invisible and
  // the edit button looks normal until the form raises it.
  cover->fillAmount = 0;
  parts.editPhoneNumberButtonDarkCover = cover;

  parts.inputField = AddInputField("InputField", panel, {0, y - 160}, {720, 130}, "");

  GameObject* timer = Child("TimerHolder", panel, {0, y - 310}, {600, 80});
  parts.timerHolder = timer;
  parts.timerText = AddText(Fill("TimerText", timer), "", 44, kBodyColor);

  LabelledButton submit = AddButton("SubmitButton", panel, {0, y - 470}, {440, 150}, "");
  parts.submitButton = submit.button;
  parts.submitButtonTitle = submit.label;
  // An empty place for error lines, stored as a transform because new lines are parented to it.
  parts.errorParent = &Child("ErrorParent", panel, {0, y - 620}, {800, 90})->transform();
  return parts;
}

void RegisterPopupTemplates(Assets& assets) {
  for (const Entry& entry : kTemplates) assets.RegisterTemplate(entry.key, entry.build);
}

const std::vector<std::string>& PopupTemplateKeys() {
  // Built once on the first call and kept for the rest of the program, so callers may hold on to
  // the returned reference.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const Entry& entry : kTemplates) out.emplace_back(entry.key);
    return out;
  }();
  return keys;
}

}  // namespace content
