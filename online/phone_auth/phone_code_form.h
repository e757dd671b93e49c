#pragma once
#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

// What the phone forms (the settings' account popup, the seasonal event's verification tab) do to their
// controls alike; a control that is gone is left alone.
namespace online::phone_form {

inline void SetText(const engine::Ref<engine::Text>& field, const std::string& value) {
  if (engine::Text* t = field.Get()) t->text = value;
}

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// `action` becomes the button's only tap action.
inline void OnClick(const engine::Ref<engine::Button>& field, std::function<void()> action) {
  engine::Button* b = field.Get();
  if (!b) return;
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(std::move(action));
}

inline std::string TypedText(const engine::Ref<engine::InputField>& field) {
  engine::InputField* f = field.Get();
  return f ? f->text() : std::string();
}

inline void SetTypedText(const engine::Ref<engine::InputField>& field, const std::string& text) {
  if (engine::InputField* f = field.Get()) f->SetText(text);
}

inline void SetPlaceholder(const engine::Ref<engine::InputField>& field, const std::string& text) {
  if (engine::InputField* f = field.Get()) SetText(f->placeholder, text);
}

// The submit button's only action, run while `owner` lives.
template <class Owner>
void SetSubmitAction(const engine::Ref<engine::Button>& submitButton, Owner* owner,
                     std::function<void()> action) {
  engine::Ref<Owner> self(owner);
  OnClick(submitButton, [self, action = std::move(action)] {
    if (self.Get()) action();
  });
}

}  // namespace online::phone_form
