/*
 * Builds a modal purchase dialog out of engine UI objects and reports the player's choice through
 * a callback. Show puts the component on a new root object, stores the callback, then lays out the
 * shade, panel, texts and two buttons under that root. Both buttons and the Escape key lead to
 * Answer, which takes the callback out, destroys the root and passes on the result. An empty
 * callback is how Answer knows the dialog was answered already, so Show needs one that holds a
 * function.
 */
#include "platform/services/billing/desktop_store_dialog.h"

#include <utility>

#include "platform/engine/input.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"

namespace platform {
namespace {

using namespace engine;

GameObject* Child(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size) {
  auto* go = GameObject::Create(name, parent);
  RectTransform& t = go->transform();
  t.anchoredPosition = offset;
  t.sizeDelta = size;
  return go;
}

Text* Label(GameObject* go, std::string text, int size, const char* font, Color color) {
  auto* label = go->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->font = font;
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  // The text takes no taps itself, so a press on a button's words reaches the button's image.
  label->raycastTarget = false;
  return label;
}

Button* AddButton(GameObject* parent, const std::string& name, Vec2 offset, const std::string& label,
                  Color color) {
  GameObject* go = Child(name, parent, offset, {380, 150});
  auto* image = go->AddComponent<Image>();
  image->color = color;
  auto* button = go->AddComponent<Button>();
  button->targetGraphic = image;
  Label(Child("Label", go, {0, 0}, {360, 130}), label, 56, "bold", Color::White());
  return button;
}

}  // namespace

DesktopStoreDialog* DesktopStoreDialog::Show(const std::string& title, const std::string& price,
                                             std::function<void(bool)> onAnswer) {
  auto* root = GameObject::Create("DesktopStore");
  // Keeps the dialog through a scene change, so an open purchase can still be answered.
  DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<CanvasScaler>();
  root->AddComponent<GraphicRaycaster>();
  auto* dialog = root->AddComponent<DesktopStoreDialog>();
  dialog->_onAnswer = std::move(onAnswer);

  // Catches every tap, so nothing under the dialog reacts while it is open.
  auto* shade = GameObject::Create("Shade", root);
  shade->transform().Stretch();
  shade->AddComponent<Image>()->color = Color::Hex(0x000000, 0.6f);

  // Offsets run from centre to centre: the header's 370 + 160 / 2 = 450 is half the panel's 900,
  // so their top edges meet.
  GameObject* panel = Child("Panel", root, {0, 0}, {900, 900});
  panel->AddComponent<Image>()->color = Color::Hex(0xF4F6F8);
  GameObject* header = Child("Header", panel, {0, 370}, {900, 160});
  header->AddComponent<Image>()->color = Color::Hex(0x1E88E5);
  Label(Child("Store", header, {0, 0}, {860, 140}), "فروشگاه (نسخه‌ی رومیزی)", 56, "bold",
        Color::White());
  dialog->titleText =
      Label(Child("Title", panel, {0, 170}, {820, 140}), title, 64, "bold", Color::Hex(0x263238));
  dialog->priceText =
      Label(Child("Price", panel, {0, 20}, {820, 120}), price, 60, "bold", Color::Hex(0x2E7D32));
  Label(Child("Note", panel, {0, -110}, {820, 100}),
        "پرداخت آزمایشی است؛ پولی جابه‌جا نمی‌شود", 38, "default",
        Color::Hex(0x607D8B));
  // Right to left: paying, the answer that goes on, sits on the right.
  dialog->payButton = AddButton(panel, "PayButton", {210, -300}, "پرداخت", Color::Hex(0x43A047));
  dialog->cancelButton = AddButton(panel, "CancelButton", {-210, -300}, "انصراف", Color::Hex(0xE2574C));
  // Capturing the raw pointer works because the buttons are children of the dialog's own root and
  // go away with it.
  dialog->payButton.Get()->onClick.AddListener([dialog] { dialog->Answer(true); });
  dialog->cancelButton.Get()->onClick.AddListener([dialog] { dialog->Answer(false); });
  return dialog;
}

void DesktopStoreDialog::Answer(bool paid) {
  // Emptying the member before anything else means a call made from inside the callback, or a
  // second press, stops at the next check.
  auto onAnswer = std::exchange(_onAnswer, nullptr);
  if (!onAnswer) return;
  // The callback now lives in a local, so running it needs nothing from the destroyed dialog.
  Destroy(&gameObject());
  onAnswer(paid);
}

void DesktopStoreDialog::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Answer(false);
}

}  // namespace platform
