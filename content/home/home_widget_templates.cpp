/*
 * Builds the small widgets of the menu pages as object trees and wires their parts into components
 * that hold the behaviour. The Add functions hang children on a parent the caller has already
 * made, while the menu popup button is registered as a template and fills the root it is given.
 * The one behaviour defined here is a per-frame copy of a toggle's state into its pictures.
 */
#include "content/home/home_widget_templates.h"

#include <memory>

#include "content/home/home_hud_templates.h"
#include "content/ui/ui_kit.h"
#include "home/decoration/decoration_player_data_update.h"
#include "home/decoration/decoration_slider_updater.h"
#include "home/decoration/task_scenario_tab_handler.h"
#include "home/widgets/base_menu_popup_button_handler.h"
#include "home/widgets/home_menu_shortcut_handlers.h"
#include "home/widgets/main_menu_setting_handler.h"
#include "home/widgets/main_menu_ui_animator.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/world.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Shared by the page's own shortcuts and the popup button template, so both take the same room.
constexpr Vec2 kShortcutSize{190, 220};

// A round shortcut: a plate with a white icon and its label below.
GameObject* Shortcut(const std::string& name, GameObject* page, Vec2 at, const char* icon,
                     const std::string& label) {
  GameObject* root = Child(name, page, at, kShortcutSize);
  // Alpha 0 keeps this image unseen while it covers the full 190 by 220, label included, not just
  // the 160 by 160 plate.
  Image* hit = root->AddComponent<Image>();
  hit->color = {1, 1, 1, 0};
  // Raised by 25, the plate ends at 25 - 80 = -55, just above the label, whose box runs from -60
  // down to the root's edge at -110.
  GameObject* plate = Child("Plate", root, {0, 25}, {160, 160});
  AddImage(plate, "ui/button");
  AddImage(Child("Icon", plate, {0, 6}, {100, 100}), icon, Color::White(), ImageType::Simple);
  AddText(Child("Label", root, {0, -85}, {200, 50}), label, 34, kTitleColor, "bold");
  return root;
}

// Shows a switch's stored state: its on or off frame and icon, as the level screen's switches do.
class SwitchLook : public Component {
 public:
  Ref<Toggle> toggle;
  Ref<RawImage> frame;
  Ref<RawImage> icon;
  std::shared_ptr<Texture> onFrame, offFrame, onIcon, offIcon;

 protected:
  // Reads the toggle each frame instead of listening to it, so the look follows whoever changes
  // the state. A missing toggle shows as off.
  void LateUpdate() override {
    const Toggle* t = toggle.Get();
    const bool on = t && t->isOn();
    if (RawImage* f = frame.Get()) f->texture = on ? onFrame : offFrame;
    if (RawImage* i = icon.Get()) i->texture = on ? onIcon : offIcon;
  }
  // Pairs one release with each load made in Switch. A key that failed to load left a null
  // pointer, which is skipped.
  void OnDestroy() override {
    Assets& assets = World::Current().assets();
    for (auto* texture : {&onFrame, &offFrame, &onIcon, &offIcon})
      if (*texture) assets.Release(*texture);
  }
};

// Turns a failed load into a warning and a null texture, so the rest of the page is still built.
// Exceptions other than AssetError pass through.
std::shared_ptr<Texture> TryTexture(const std::string& key) {
  try {
    return World::Current().assets().Load<Texture>(key);
  } catch (const AssetError& e) {
    Debug::LogWarning(e.what());
    return nullptr;
  }
}

Toggle* Switch(const std::string& name, GameObject* row, Vec2 at, const char* onIcon, const char* offIcon,
               const std::string& label) {
  GameObject* root = Child(name, row, at, {300, 140});
  GameObject* face = Child("Face", root, {90, 0}, {120, 128});
  auto* frame = face->AddComponent<RawImage>();
  auto* toggle = face->AddComponent<Toggle>();
  toggle->targetGraphic = frame;
  auto* icon = Child("Icon", face, {0, 4}, {72, 72})->AddComponent<RawImage>();
  // The icon lies over the frame, so it is left out of touch tests and the press lands on the
  // toggle's own graphic.
  icon->raycastTarget = false;
  AddText(Child("Label", root, {-60, 0}, {170, 60}), label, 40, kTitleColor, "bold");
  auto* look = root->AddComponent<SwitchLook>();
  look->toggle = toggle;
  look->frame = frame;
  look->icon = icon;
  // Both switches load these same two frames, and each holds and releases its own pointers.
  look->onFrame = TryTexture("OnToggle");
  look->offFrame = TryTexture("OffToggle");
  look->onIcon = TryTexture(onIcon);
  look->offIcon = TryTexture(offIcon);
  return toggle;
}

// Sets no texture and no listener: the handler is given the picture and the button to work with.
void BuildMenuPopupButton(GameObject& root) {
  root.transform().sizeDelta = kShortcutSize;
  auto* picture = root.AddComponent<RawImage>();
  auto* button = root.AddComponent<Button>();
  button->targetGraphic = picture;
  auto* handler = root.AddComponent<home::BaseMenuPopupButtonHandler>();
  handler->image = picture;
  handler->button = button;
}

}  // namespace

// BuildHomePage names both of these objects as animation paths, so a rename here must be made
// there too.
void AddHomeShortcuts(GameObject* page) {
  // Below the play button, either side: the decoration on the right, where a line starts.
  GameObject* story = Shortcut("StoryShortcut", page, {380, -580}, "MenuTab-Decoration", "دکور");
  story->AddComponent<home::HomeMenuStoryButtonHandler>();
  GameObject* setting = Shortcut("SettingShortcut", page, {-380, -580}, "MenuTab-Setting", "تنظیمات");
  setting->AddComponent<home::HomeMenuSettingHandler>();
}

void AddSoundSwitches(GameObject* list) {
  GameObject* row = Child("SoundRow", list, {0, 0}, {840, 150});
  row->AddComponent<LayoutElement>()->preferredHeight = 150;
  auto* handler = row->AddComponent<home::MainMenuSettingHandler>();
  // At 300 wide, the switches span 70 to 370 and -370 to -70, inside the row's 420 either side.
  handler->musicToggle = Switch("MusicSwitch", row, {220, 0}, "MusicIcon", "MusicMute", "موسیقی");
  handler->sfxToggle = Switch("SfxSwitch", row, {-220, 0}, "Sound", "SoundMute", "صدا");
}

void AddDecorationWidgets(GameObject* page) {
  CounterBar stars = MakeCounterBar("StarBar", page, {-360, 725}, "tiles/Star");
  page->AddComponent<home::DecorationPlayerDataUpdate>()->starCount = stars.count;

  // At the foot of the room, clear of the task buttons.
  GameObject* room = Child("RoomProgress", page, {0, -765}, {600, 156});
  AddImage(room, "ui/panel");
  Text* name = AddText(Child("RoomName", room, {0, 42}, {560, 60}), "", 40, kTitleColor, "bold");
  auto* slider = room->AddComponent<home::DecorationSliderUpdater>();
  // The bar's top edge, -8 + 20 = 12, meets the lower edge of the name's box, 42 - 30 = 12.
  slider->slider = MakeProgressBar(room, {0, -8}, {500, 40});
  Text* done = nullptr;
  Text* all = nullptr;
  // Sets both pointers through reference parameters, so the fields below can be filled only after
  // this call.
  MakeStepTexts(room, {0, -46}, done, all);
  slider->doneTaskCountText = done;
  slider->allTaskCountText = all;

  // The task buttons' layer, over the room and its items.
  GameObject* layer = Fill("TaskLayer", page);
  auto* tab = page->AddComponent<home::TaskScenarioTabHandler>();
  tab->pageRectTransform = &layer->transform();
  tab->canvasGroup = layer->AddComponent<CanvasGroup>();
  // The name sits in the progress panel, but the task handler holds it, not the slider updater
  // beside it.
  tab->roomName = name;
}

void AddPageAnimator(GameObject* page, home::MenuType type,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
  auto* animator = page->AddComponent<home::MainMenuUIAnimator>();
  animator->uiAnimatorMenuType = type;
  for (const auto& [path, key] : entries) {
    home::MainMenuUIAnimator::MenuAnimationEntry entry;
    entry.enterAnimationKey = key;
    // Looked up right away, so the child must already be on the page: call this after everything
    // it names is built.
    entry.rectTransform = page->transform().Find(path);
    // Each starts a step after the one before, without waiting for it to end.
    entry.needAwait = false;
    animator->menuEntries.push_back(entry);
  }
}

void RegisterHomeWidgetTemplates(Assets& assets) {
  assets.RegisterTemplate(home::BaseMenuPopupButtonHandler::TemplateKey, BuildMenuPopupButton);
}

}  // namespace content
