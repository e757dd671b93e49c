#include "content/core_game/core_game_hud.h"

#include <string>

#include "content/ui/ui_kit.h"
#include "core_game/bonus/game_bonus_view.h"
#include "core_game/hud/core_game_music_player.h"
#include "core_game/hud/core_game_music_setting_button_handler.h"
#include "core_game/hud/core_game_setting_panel_handler.h"
#include "core_game/hud/core_game_sfx_setting_button_handler.h"
#include "core_game/hud/core_game_ui_updater.h"
#include "core_game/hud/level_background_generation_handler.h"
#include "app/composition/core_game_container.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/world.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// The top row of the 1080 × 1920 frame, right to left as the screen reads: the settings, the
// lucky-plant counter, the level number, the coin counter, the way out.
constexpr float kTopRowY = 848;
constexpr Vec2 kSettingCentre{462, kTopRowY};
constexpr Vec2 kSettingSize{130, 138};
constexpr Vec2 kLevelPlateCentre{0, kTopRowY};
constexpr Vec2 kLevelPlateSize{200, 130};
// One row of the settings bar per switch; the bar opens below the settings button.
constexpr float kSwitchRowHeight = 130;
constexpr Vec2 kSwitchSize{120, 128};
constexpr Vec2 kIconSize{72, 72};

void BuildBackground(GameObject& root, const char* texture) {
  root.transform().Stretch();
  auto* image = root.AddComponent<RawImage>();
  std::shared_ptr<Sprite> picture = TrySprite(texture);
  if (picture)
    image->texture = picture->texture;
  else
    image->color = Color::Hex(0x2E5E4E);
  image->raycastTarget = false;
}

RawImage* AddRawImage(GameObject* go) {
  auto* image = go->AddComponent<RawImage>();
  image->raycastTarget = false;
  return image;
}

// A switch of the settings bar: its frame, its icon, and the group the bar fades.
template <class Handler>
CanvasGroup* MakeSwitch(const std::string& name, GameObject* panel, int row) {
  GameObject* go = GameObject::Create(name, panel);
  RectTransform& t = go->transform();
  t.anchorMin = t.anchorMax = {0.5f, 1};
  t.pivot = {0.5f, 0.5f};
  t.anchoredPosition = {0, -kSwitchRowHeight * (row + 0.5f)};
  t.sizeDelta = kSwitchSize;
  RawImage* frame = AddRawImage(go);
  frame->raycastTarget = true;
  auto* button = go->AddComponent<Button>();
  button->targetGraphic = frame;
  RawImage* icon = AddRawImage(Child("Icon", go, {0, 4}, kIconSize));
  auto* handler = go->AddComponent<Handler>();
  handler->frame = frame;
  handler->icon = icon;
  handler->button = button;
  // Left active, so that it wakes with the scene; the bar hides it before the first frame.
  return go->AddComponent<CanvasGroup>();
}

// The settings button: a toggle that opens the bar of switches beneath it.
RawImage* BuildSettingBar(GameObject* hud) {
  GameObject* root = Child("SettingBar", hud, kSettingCentre, kSettingSize);
  // Behind the button, so that the bar slides out from under it.
  GameObject* panel = GameObject::Create("Panel", root);
  RectTransform& p = panel->transform();
  // As wide as the button: the bar keeps its width delta at 0 and only grows down.
  p.anchorMin = {0, 0.5f};
  p.anchorMax = {1, 0.5f};
  p.pivot = {0.5f, 1};
  p.anchoredPosition = {0, kSettingSize.y / 2 - 20};
  p.sizeDelta = {0, 0};
  Image* backing = AddImage(panel, "ui/panel", Color::Hex(0xFFF8EC, 0.9f));
  backing->raycastTarget = false;

  GameObject* toggleObject = Child("SettingButton", root, {0, 0}, kSettingSize);
  RawImage* face = AddRawImage(toggleObject);
  face->raycastTarget = true;
  auto* toggle = toggleObject->AddComponent<Toggle>();
  toggle->targetGraphic = face;

  auto* handler = root->AddComponent<core_game::CoreGameSettingPanelHandler>();
  handler->panel = &p;
  handler->toggle = toggle;
  handler->openHeight = kSwitchRowHeight;
  handler->settingButtons = {
      MakeSwitch<core_game::CoreGameMusicSettingButtonHandler>("MusicSwitch", panel, 0),
      MakeSwitch<core_game::CoreGameSfxSettingButtonHandler>("SfxSwitch", panel, 1)};
  return face;
}

Text* BuildLevelPlate(GameObject* hud) {
  GameObject* plate = Child("LevelPlate", hud, kLevelPlateCentre, kLevelPlateSize);
  AddImage(plate, "ui/panel");
  AddText(Child("Title", plate, {0, 32}, {180, 44}), "مرحله", 34, kBodyColor, "bold");
  return AddText(Child("LevelNumber", plate, {0, -16}, {180, 70}), "", 58, kTitleColor, "bold");
}

// The powerup button's frame takes the place of its plain plate, under its picture and badge.
RawImage* SkinPowerupButton(GameObject& canvas, const char* path) {
  RectTransform* button = canvas.transform().Find(path);
  if (!button) return nullptr;
  if (auto* plate = button->gameObject().GetComponent<Image>()) plate->color = Color{1, 1, 1, 0};
  GameObject* frame = GameObject::Create("Frame", &button->gameObject());
  frame->transform().anchorMin = frame->transform().anchorMax = frame->transform().pivot = {0.5f, 0.5f};
  frame->transform().SetAsFirstSibling();
  return AddRawImage(frame);
}

}  // namespace

void RegisterLevelBackgroundTemplates(Assets& assets) {
  assets.RegisterTemplate("Level-Background-Base",
                          [](GameObject& root) { BuildBackground(root, "backgrounds/level_base"); });
  assets.RegisterTemplate("Level-Background-Yalda",
                          [](GameObject& root) { BuildBackground(root, "backgrounds/level_yalda"); });
  assets.RegisterTemplate("Level-Background-Default",
                          [](GameObject& root) { BuildBackground(root, "backgrounds/level_default"); });
}

void BuildCoreGameHud(GameObject& canvas, GameObject& backgroundPlace, RawImage* tileBarImage,
                      foundation::CoreGameContainer& container) {
  Assets& assets = World::Current().assets();
  if (!assets.HasTemplate("Level-Background-Default")) RegisterLevelBackgroundTemplates(assets);
  backgroundPlace.AddComponent<core_game::LevelBackgroundGenerationHandler>()->backgroundPlace =
      &backgroundPlace.transform();

  GameObject* hud = Child("Hud", &canvas, {0, 0}, {0, 0});
  auto* updater = hud->AddComponent<core_game::CoreGameUiUpdater>();
  updater->levelNumber = BuildLevelPlate(hud);
  updater->settingButtonImage = BuildSettingBar(hud);
  updater->tileBarImage = tileBarImage;
  updater->firstPowerupButtonImage = SkinPowerupButton(canvas, "PowerupButtons/CacheFromBarButton");
  updater->secondPowerupButtonImage = SkinPowerupButton(canvas, "PowerupButtons/CacheFromGameButton");
  updater->thirdPowerupButtonImage = SkinPowerupButton(canvas, "PowerupButtons/MagnetButton");
  if (core_game::GameBonusView* counters = container.gameBonusView.Get()) {
    if (RectTransform* coin = counters->coin.Get()) updater->coinObject = &coin->gameObject();
    if (RectTransform* plant = counters->luckyPlant.Get()) updater->luckyPlantObject = &plant->gameObject();
  }
  hud->AddComponent<core_game::CoreGameMusicPlayer>();
}

}  // namespace content
