/*
 * Connects the close buttons to the base class's Close and writes the title and message, skipping
 * fields that are not set. The listeners hold a handle, so a late click does nothing.
 */
#include "foundation/popups/text_popup.h"

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace foundation {

void TextPopup::Awake() {
  engine::Ref<TextPopup> self(this);
  for (auto& button : closeButtons)
    if (engine::Button* b = button.Get())
      b->onClick.AddListener([self] {
        if (TextPopup* popup = self.Get()) popup->Close();
      });
}

void TextPopup::ChangeTitle(const std::string& value) {
  if (engine::Text* t = title.Get()) t->text = value;
}

void TextPopup::ChangeText(const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}

}  // namespace foundation
