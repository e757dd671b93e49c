#pragma once
#include <string>

#include "content/popups/popup_templates.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace foundation {
class PersianDigitalTimerView;
}

// The parts the live-ops events' templates share: the home-screen button, the count-down box and a
// picture in its frame.
namespace content {

struct EventButtonPlate {
  engine::Button* button;
  engine::Text* time;
  engine::Text* caption;  // null without a caption
};
// The event's button for the home screen's bars on `root`: a coloured plate, its icon, an optional
// caption and a text for the time left below them, for a button whose own component shows the time.
EventButtonPlate AddEventButtonPlate(engine::GameObject& root, engine::Color plate, const std::string& icon,
                                     const std::string& caption = "");

struct EventButtonParts {
  engine::Button* button;
  foundation::PersianDigitalTimerView* timerView;
  engine::Text* caption;  // null without a caption
};
// The same plate with the local clock's count-down on its time text. The event's own component goes on
// `root` beside them.
EventButtonParts AddEventButton(engine::GameObject& root, engine::Color plate, const std::string& icon,
                                const std::string& caption = "");

// An event popup: the dimmed frame with its light panel of `size` (returned in `panel`), and the
// controller of class Popup on `root`, moving the panel in and out with the events' jelly animations.
template <class Popup>
Popup* AddEventPopup(engine::GameObject& root, engine::Vec2 size, engine::GameObject*& panel) {
  panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<Popup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = "JellyEnter";
  popup->exitAnimationKey = "JellyExit";
  return popup;
}

// A count-down on a dark box, for the popups' time left.
foundation::PersianDigitalTimerView* AddEventTimer(engine::GameObject* parent, engine::Vec2 offset);

struct FramedAvatar {
  engine::GameObject* root;
  engine::Image* avatar;
  engine::Image* frame;
};
// A round picture inside its frame, `size` across, with placeholder pictures until it is set up.
FramedAvatar AddFramedAvatar(const std::string& name, engine::GameObject* parent, engine::Vec2 offset,
                             float size);

}  // namespace content
