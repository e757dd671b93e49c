/*
 * Builds common UI pieces out of engine components. Child and Fill create and place the objects,
 * AddText and AddImage put graphics on them, and the button, input field and progress bar combine
 * these. Plain text and images ignore the pointer, so a control must turn raycastTarget back on
 * for its own frame. A missing picture does not stop a layout: TrySprite returns null and the
 * controls fall back to flat colours.
 */
#include "content/ui/ui_kit.h"

#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/world.h"

namespace content::ui {

using namespace engine;

// Only an AssetError becomes a logged warning and a null sprite; other exceptions still reach the
// caller.
std::shared_ptr<Sprite> TrySprite(const std::string& key) {
  try {
    return World::Current().assets().Load<Sprite>(key);
  } catch (const AssetError& e) {
    Debug::LogWarning(e.what());
    return nullptr;
  }
}

// Anchors and pivot are all at the middle, so `offset` runs from the parent's centre to the
// child's centre, with positive y upwards.
GameObject* Child(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size) {
  auto* go = GameObject::Create(name, parent);
  RectTransform& t = go->transform();
  t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
  t.anchoredPosition = offset;
  t.sizeDelta = size;
  return go;
}

Slider* AddProgressBar(GameObject* parent, Vec2 offset, Vec2 size, Color fill, Slider::Direction direction) {
  GameObject* track = Child("Bar", parent, offset, size);
  AddImage(track, "ui/well");
  GameObject* area = Fill("FillArea", track);
  // On a stretched rect a negative sizeDelta is an inset, here 8 units on each side: a 300 by 40
  // bar leaves 284 by 24 for the fill.
  area->transform().sizeDelta = {-16, -16};
  GameObject* part = Fill("Fill", area);
  auto* image = part->AddComponent<Image>();
  image->color = fill;
  image->raycastTarget = false;
  auto* slider = track->AddComponent<Slider>();
  // The slider resizes this rect within its parent, which is why the fill has an inset area of its
  // own.
  slider->fillRect = &part->transform();
  slider->direction = direction;
  slider->interactable = false;
  // Starts empty without calling value listeners.
  slider->SetValueWithoutNotify(0);
  return slider;
}

GameObject* Fill(const std::string& name, GameObject* parent) {
  auto* go = GameObject::Create(name, parent);
  go->transform().Stretch();
  return go;
}

Text* AddText(GameObject* go, std::string text, int size, Color color, const char* font) {
  auto* t = go->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = color;
  t->font = font;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

Image* AddImage(GameObject* go, const std::string& sprite, Color color, ImageType type) {
  auto* image = go->AddComponent<Image>();
  image->sprite = TrySprite(sprite);
  // Slicing needs a picture's border, so without a sprite the image is drawn as a plain rectangle.
  image->type = image->sprite ? type : ImageType::Simple;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

void MakeScreenCanvas(GameObject& root, int sortingOrder) {
  root.AddComponent<Canvas>()->sortingOrder = sortingOrder;
  root.AddComponent<CanvasScaler>();
  root.AddComponent<GraphicRaycaster>();
}

// Text and its box scale with the button: a 150 by 120 button gets a 110 by 90 label box and font
// size 43, the fraction being cut off.
LabelledButton AddButton(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size,
                         const std::string& label, bool secondary) {
  GameObject* go = Child(name, parent, offset, size);
  Image* background =
      AddImage(go, secondary ? "ui/panel" : "ui/button", secondary ? Color::White() : Color::White());
  // The tint stays white while there is a picture, to leave its colours unchanged; the flat colour
  // is only for a missing one.
  if (!background->sprite) background->color = secondary ? Color::Hex(0xF3E6CC) : Color::Hex(0x4CAF50);
  // Must follow AddImage, which switches it off; the label stays transparent to taps, so they land
  // on this background.
  background->raycastTarget = true;
  auto* button = go->AddComponent<Button>();
  button->targetGraphic = background;
  // The button picture's lip is at its foot, so its label sits a little high.
  Text* text = AddText(Child("Label", go, {0, secondary ? 0.f : 6.f}, {size.x - 40, size.y - 30}), label,
                       static_cast<int>(size.y * 0.36f), secondary ? kTitleColor : Color::White(), "bold");
  return {button, text};
}

InputField* AddInputField(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size,
                          const std::string& placeholder, InputField::ContentType contentType) {
  GameObject* go = Child(name, parent, offset, size);
  Image* frame = AddImage(go, "ui/panel");
  if (!frame->sprite) frame->color = Color::Hex(0xF3E6CC);
  frame->raycastTarget = true;
  auto* field = go->AddComponent<InputField>();
  field->targetGraphic = frame;
  field->contentType = contentType;
  // A 600 by 100 field gives a 540 by 70 text box and font size 40. Value and placeholder share
  // both, so typed text appears where the hint was.
  const Vec2 inner{size.x - 60, size.y - 30};
  const int fontSize = static_cast<int>(size.y * 0.4f);
  field->textComponent = AddText(Child("Text", go, {0, 0}, inner), "", fontSize, kTitleColor);
  field->placeholder = AddText(Child("Placeholder", go, {0, 0}, inner), placeholder, fontSize,
                               Color{kBodyColor.r, kBodyColor.g, kBodyColor.b, 0.6f});
  return field;
}

}  // namespace content::ui
