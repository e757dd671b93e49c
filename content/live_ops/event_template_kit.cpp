/*
 * Supplies the pieces that event templates share: a home-screen button plate, a count-down box and
 * a framed avatar. The functions add objects and components to what the caller passes in and
 * return pointers to the parts, for the caller to store in its own component. `AddEventButton` is
 * the plate with a timer view on top.
 */
#include "content/live_ops/event_template_kit.h"

#include "content/ui/ui_kit.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/text.h"

namespace content {

using namespace engine;
using namespace content::ui;

EventButtonPlate AddEventButtonPlate(GameObject& root, Color plate, const std::string& icon,
                                     const std::string& caption) {
  root.transform().sizeDelta = {200, 220};
  auto* layout = root.AddComponent<LayoutElement>();
  // Matches `sizeDelta`, so the button keeps its 200 by 220 inside a layout group too.
  layout->preferredWidth = 200;
  layout->preferredHeight = 220;
  Image* background = AddImage(&root, "ui/button", plate);
  background->raycastTarget = true;
  auto* button = root.AddComponent<Button>();
  button->targetGraphic = background;
  Text* time = nullptr;
  Text* label = nullptr;
  // Without a caption the icon grows from 110 to 120 and the time text gets a larger font and box;
  // `label` then stays null, and callers must allow for that.
  if (caption.empty()) {
    AddImage(Child("Icon", &root, {0, 30}, {120, 120}), icon, Color::White(), ImageType::Simple);
    time = AddText(Child("Timer", &root, {0, -70}, {190, 60}), "", 34, Color::White(), "bold");
  } else {
    AddImage(Child("Icon", &root, {0, 40}, {110, 110}), icon, Color::White(), ImageType::Simple);
    label = AddText(Child("Label", &root, {0, -18}, {190, 44}), caption, 28, Color::White(), "bold");
    time = AddText(Child("Timer", &root, {0, -72}, {190, 50}), "", 30, Color::White(), "bold");
  }
  return {button, time, label};
}

EventButtonParts AddEventButton(GameObject& root, Color plate, const std::string& icon,
                                const std::string& caption) {
  EventButtonPlate parts = AddEventButtonPlate(root, plate, icon, caption);
  // The view goes on the root beside the button and writes to the plate's time text.
  auto* timer = root.AddComponent<foundation::PersianDigitalTimerView>();
  timer->timerText = parts.time;
  return {parts.button, timer, parts.caption};
}

foundation::PersianDigitalTimerView* AddEventTimer(GameObject* parent, Vec2 offset) {
  GameObject* box = Child("Timer", parent, offset, {420, 70});
  AddImage(box, "ui/well", kNightBlue);
  auto* timer = box->AddComponent<foundation::PersianDigitalTimerView>();
  timer->timerText = AddText(Fill("Text", box), "", 38, Color::White(), "bold");
  return timer;
}

FramedAvatar AddFramedAvatar(const std::string& name, GameObject* parent, Vec2 offset, float size) {
  GameObject* figure = Child(name, parent, offset, {size, size});
  // The avatar is inset so the frame can surround it: at size 200 it is 156 across, which leaves
  // 22 on each side. The frame is added second and so overlaps its edge.
  Image* avatar = AddImage(Child("Avatar", figure, {0, 0}, {size * 0.78f, size * 0.78f}), "Avatar-01",
                           Color::White(), ImageType::Simple);
  Image* frame = AddImage(Fill("Frame", figure), "Frame-01", Color::White(), ImageType::Simple);
  return {figure, avatar, frame};
}

}  // namespace content
