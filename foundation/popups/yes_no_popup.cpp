/*
 * Fills in a question's texts and gives its buttons handlers that run an optional callback, then
 * close the popup through the base class.
 */
#include "foundation/popups/yes_no_popup.h"

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace foundation {
namespace {

void SetText(const engine::Ref<engine::Text>& field, const std::string& value) {
  if (engine::Text* t = field.Get()) t->text = value;
}

}  // namespace

void YesNoPopup::AddHandler(engine::Button* button, std::function<void()> callback) {
  if (!button) return;
  engine::Ref<YesNoPopup> self(this);
  // The callback is captured by copy, so the data given to Setup need not outlive that call.
  button->onClick.AddListener([self, callback] {
    if (callback) callback();
    // The handle is read only after the callback has run, since the callback may itself have
    // destroyed the popup.
    if (YesNoPopup* popup = self.Get()) popup->Close();
  });
}

void YesNoPopup::Setup(const YesNoPopupData& data) {
  SetText(title, data.Title);
  SetText(message, data.Message);
  SetText(submitButtonTitle, data.SubmitButtonTitle);
  SetText(cancelButtonTitle, data.CancelButtonTitle);
  AddHandler(submitButton.Get(), data.OnSubmit);
  AddHandler(cancelButton.Get(), data.OnCancel);
  AddHandler(closeButton.Get(), nullptr);
}

void YesNoPopup::OnSubmit(const std::function<void()>& callback) {
  if (callback) callback();
  Close();
}

void YesNoPopup::OnCancel(const std::function<void()>& callback) {
  if (callback) callback();
  Close();
}

}  // namespace foundation
