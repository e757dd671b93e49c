#pragma once
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace engine {
class Button;
}

// Small helpers the templates and scene builders share to lay out plain, tidy UI.
namespace content::ui {

// Colours of the game's light panels.
inline constexpr engine::Color kTitleColor = engine::Color::Hex(0x5A3A12);
inline constexpr engine::Color kBodyColor = engine::Color::Hex(0x7A5424);
inline constexpr engine::Color kNightBlue = engine::Color::Hex(0x22395B);

// A sprite by key, or none (the image then shows its flat colour) when the picture is missing.
std::shared_ptr<engine::Sprite> TrySprite(const std::string& key);

// A child of `size` centred on `parent`, moved by `offset`.
engine::GameObject* Child(const std::string& name, engine::GameObject* parent, engine::Vec2 offset,
                          engine::Vec2 size);
// A child that fills its parent.
engine::GameObject* Fill(const std::string& name, engine::GameObject* parent);

engine::Text* AddText(engine::GameObject* go, std::string text, int size, engine::Color color,
                      const char* font = "default");
// An image that ignores the pointer, from a sprite key (sliced when the picture has a border).
engine::Image* AddImage(engine::GameObject* go, const std::string& sprite,
                        engine::Color color = engine::Color::White(),
                        engine::ImageType type = engine::ImageType::Sliced);

// A full-screen root canvas on `root`, sorted at `sortingOrder`, that the pointer can hit.
void MakeScreenCanvas(engine::GameObject& root, int sortingOrder);

// A bar of progress on a dark well ("Bar"), its `fill` part growing in `direction` with the value
// (0 to 1); it takes no taps.
engine::Slider* AddProgressBar(engine::GameObject* parent, engine::Vec2 offset, engine::Vec2 size,
                               engine::Color fill, engine::Slider::Direction direction);

struct LabelledButton {
  engine::Button* button;
  engine::Text* label;
};
// A green action button, or (secondary) a light one with dark text.
LabelledButton AddButton(const std::string& name, engine::GameObject* parent, engine::Vec2 offset,
                         engine::Vec2 size, const std::string& label, bool secondary = false);

// A text entry on a light frame, with its value ("Text") and a dimmed `placeholder` ("Placeholder")
// centred inside. The frame takes the taps that focus the field.
engine::InputField* AddInputField(
    const std::string& name, engine::GameObject* parent, engine::Vec2 offset, engine::Vec2 size,
    const std::string& placeholder,
    engine::InputField::ContentType contentType = engine::InputField::ContentType::Standard);

}  // namespace content::ui
