/*
 * Builds one static screen of engine components plus a button that reacts to taps. Build lays out
 * the canvas from back to front, since later siblings are drawn over earlier ones, and ends with
 * the button and footer. ShowcaseCounter sits on the button's object, listens to its clicks and
 * rewrites the label through PersianNumber. Nothing here touches player data or the game's
 * containers.
 */
#include "content/showcase/showcase_scene.h"

#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"
#include "content/ui/ui_kit.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace content {
namespace {

using namespace engine;
using content::ui::Child;
using content::ui::TrySprite;

Text* AddText(GameObject* go, std::string text, int size, Color color, const char* font = "default") {
  auto* t = go->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = color;
  t->font = font;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

// Keeps the given type even when the sprite is missing, and defaults to Simple, unlike the helper
// of the same name in the UI kit.
Image* AddImage(GameObject* go, const std::string& sprite, ImageType type = ImageType::Simple,
                Color color = Color::White()) {
  auto* img = go->AddComponent<Image>();
  img->sprite = TrySprite(sprite);
  img->type = type;
  img->color = color;
  img->raycastTarget = false;
  return img;
}

void Build(Scene&) {
  auto* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  root->AddComponent<GraphicRaycaster>();

  auto* background = GameObject::Create("Background", root);
  background->transform().Stretch();
  background->AddComponent<Image>()->color = Color::Hex(0x22395B);

  AddImage(Child("Panel", root, {0, 40}, {920, 1400}), "ui/panel", ImageType::Sliced);
  AddText(Child("Title", root, {0, 560}, {840, 160}), "سطح ۱۲ تمام شد", 88, Color::Hex(0x5A3A12), "bold");
  AddText(Child("Score", root, {0, 420}, {840, 100}), "امتیاز: " + PersianNumber(123456), 64,
          Color::Hex(0x7A5424));
  AddText(Child("Stars", root, {0, 320}, {840, 100}), "ستاره‌ها: ۳ از ۳ — Kashi", 56,
          Color::Hex(0x7A5424));

  // The three layers are children of one object, so its scale enlarges them together: the 168 by
  // 184 plate shows at about 235 by 258.
  auto* tile = Child("Tile", root, {0, 20}, {168, 184});
  tile->transform().localScale = {1.4f, 1.4f, 1};
  // The shadow is 16 units larger than the plate on each side and sits 8 lower, so it shows 24
  // below the plate but only 8 above it.
  AddImage(Child("Shadow", tile, {0, -8}, {200, 216}), "tile_shadow");
  AddImage(Child("Plate", tile, {0, 0}, {168, 184}), "tile_back");
  AddImage(Child("Face", tile, {0, 8}, {136, 136}), "tiles/Crown")->preserveAspect = true;

  auto* buttonGo = Child("Button", root, {0, -420}, {560, 170});
  Image* buttonImage = AddImage(buttonGo, "ui/button", ImageType::Sliced);
  // AddImage turns this off, and the button needs a graphic the pointer can hit.
  buttonImage->raycastTarget = true;
  auto* button = buttonGo->AddComponent<Button>();
  button->targetGraphic = buttonImage;
  // Added after the Button, which the counter's Awake looks up on the same object. The label and
  // background can be wired afterwards because they are read only on a tap.
  auto* counter = buttonGo->AddComponent<ShowcaseCounter>();
  counter->background = buttonImage;
  counter->label =
      AddText(Child("Label", buttonGo, {0, 6}, {520, 140}), "ضربه بزن", 64, Color::White(), "bold");

  AddText(Child("Footer", root, {0, -760}, {1000, 90}), "نسخهٔ نمایشی موتور بازی", 44, Color::Hex(0xC9D6EA));
}

}  // namespace

// Swaps ASCII digits for Persian ones: 12 becomes the bytes DB B1 DB B2.
std::string PersianNumber(int value) {
  std::string digits = std::to_string(value), out;
  for (char c : digits) {
    if (c >= '0' && c <= '9') {
      // U+06F0 + d, in UTF-8: DB B0..DB B9.
      out += static_cast<char>(0xDB);
      // The ten digits share the first byte, so only the second depends on the value; 7 gives B7.
      out += static_cast<char>(0xB0 + (c - '0'));
    } else {
      // The minus sign of a negative number passes through unchanged.
      out += c;
    }
  }
  return out;
}

void ShowcaseCounter::Awake() {
  if (auto* button = GetComponent<Button>()) button->onClick.AddListener([this] { OnTap(); });
}

void ShowcaseCounter::OnTap() {
  ++_taps;
  if (Text* t = label.Get()) t->text = "ضربه‌ها: " + PersianNumber(_taps);
  // The first tap turns the button yellow and the second white again, following whether the count
  // is odd.
  if (Image* img = background.Get()) img->color = (_taps % 2) ? Color::Hex(0xFFD36B) : Color::White();
}

void RegisterShowcaseScene(SceneManager& scenes) {
  scenes.Register("Showcase", -1, Build);
}

}  // namespace content
