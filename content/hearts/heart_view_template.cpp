/*
 * Builds the heart widget and connects its parts to a HeartView, which receives the texts and
 * icons, and a HeartController, which receives the buy button. The normal and the unlimited
 * display are both built up front, with the unlimited one switched off.
 */
#include "content/hearts/heart_view_template.h"

#include "content/ui/ui_kit.h"
#include "foundation/hearts/heart_controller.h"
#include "foundation/hearts/heart_view.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

void BuildHeartView(GameObject& root) {
  const Vec2 size{380, 120};
  root.transform().sizeDelta = size;
  AddImage(Fill("Background", &root), "ui/panel");
  auto* view = root.AddComponent<foundation::HeartView>();

  // Right to left: the heart leads on the right, the plus closes the line on the left.
  GameObject* heart = Child("Heart", &root, {size.x / 2 - 62, 0}, {104, 104});
  AddImage(heart, "hearts/heart", Color::White(), ImageType::Simple)->preserveAspect = true;
  view->heartCount = AddText(Fill("Count", heart), "", 46, Color::White(), "bold");
  view->normalTimeText = AddText(Child("Time", &root, {-10, 0}, {170, 90}), "", 40, kTitleColor, "bold");
  // Both fields point to the same Text, so a change made through one shows through the other.
  view->timerText = view->normalTimeText;

  // Same place and size as the normal heart, x = 380 / 2 - 62 = 128, so either can stand there
  // without moving the rest.
  GameObject* unlimited = Child("Unlimited", &root, {size.x / 2 - 62, 0}, {104, 104});
  AddImage(unlimited, "hearts/unlimited", Color::White(), ImageType::Simple)->preserveAspect = true;
  unlimited->SetActive(false);
  view->unlimitedHeartIcon = unlimited;
  Text* unlimitedTime =
      AddText(Child("UnlimitedTime", &root, {-40, 0}, {250, 90}), "", 40, kTitleColor, "bold");
  // Hidden separately, because it is a child of the root and not of the unlimited icon.
  unlimitedTime->gameObject().SetActive(false);
  view->unlimitedHeartTimeText = unlimitedTime;

  LabelledButton plus = AddButton("Plus", &root, {-size.x / 2 + 50, 0}, {84, 84}, "+");
  plus.label->fontSize = 60;
  view->plusObject = &plus.button->gameObject();
  root.AddComponent<foundation::HeartController>()->buyHeartButton = plus.button;
}

}  // namespace

void RegisterHeartViewTemplate(Assets& assets) {
  assets.RegisterTemplate("HeartView", BuildHeartView);
}

}  // namespace content
