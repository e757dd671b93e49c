#pragma once
#include <functional>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/yes_no_popup_data.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace foundation {

// A confirmation: submit and cancel run the caller's callbacks, then close; the close button only
// closes. Popup key "YesNoPopup".
class YesNoPopup : public BasePopupController {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> submitButtonTitle;
  engine::Ref<engine::Text> cancelButtonTitle;
  engine::Ref<engine::Text> message;
  engine::Ref<engine::Button> submitButton;
  engine::Ref<engine::Button> cancelButton;
  engine::Ref<engine::Button> closeButton;

  // Sets the texts and adds the three click handlers; handlers add up over repeated calls.
  void Setup(const YesNoPopupData& data);
  // Run the callback when there is one, then close.
  void OnSubmit(const std::function<void()>& callback);
  void OnCancel(const std::function<void()>& callback);

 private:
  void AddHandler(engine::Button* button, std::function<void()> callback);
};

}  // namespace foundation
