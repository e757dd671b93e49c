#pragma once
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace foundation {

// A title and a message; every close button closes it. Popup key "TextPopup".
class TextPopup : public BasePopupController {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> text;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void ChangeTitle(const std::string& value);
  void ChangeText(const std::string& value);

 protected:
  void Awake() override;
};

}  // namespace foundation
