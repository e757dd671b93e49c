#pragma once
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {
class Assets;
class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace content {

// Popups draw above the scenes and above the loading screen.
inline constexpr int kPopupSortingOrder = 100;

// A dimmed full-screen backdrop that swallows taps, and a light panel on it (what animates); `dim`, when
// given, receives the backdrop.
engine::GameObject* PopupFrame(engine::GameObject& root, engine::Vec2 panelSize,
                               engine::GameObject** dim = nullptr);
// The close button at the panel's top left: the far end of a right-to-left line.
engine::Button* CloseCross(engine::GameObject* panel, engine::Vec2 panelSize);

// The phone-number form of the account popup and the seasonal event's verification tab, `y` its top
// line's height on `panel`: the number the code went to with its edit button (and the button's dark
// cover), the entry, the count-down, the submit button and the place of the error lines.
struct PhoneCodeFormParts {
  engine::GameObject* givenPhoneNumberHolder;
  engine::Text* givenPhoneNumber;
  engine::Button* editPhoneNumberButton;
  engine::Image* editPhoneNumberButtonDarkCover;
  engine::InputField* inputField;
  engine::GameObject* timerHolder;
  engine::Text* timerText;
  engine::Button* submitButton;
  engine::Text* submitButtonTitle;
  engine::RectTransform* errorParent;
};
PhoneCodeFormParts AddPhoneCodeForm(engine::GameObject* panel, float y);
// The parts into the same-named fields of a form's component.
template <class Form>
void WirePhoneCodeForm(Form& form, const PhoneCodeFormParts& parts) {
  form.givenPhoneNumberHolder = parts.givenPhoneNumberHolder;
  form.givenPhoneNumber = parts.givenPhoneNumber;
  form.editPhoneNumberButton = parts.editPhoneNumberButton;
  form.editPhoneNumberButtonDarkCover = parts.editPhoneNumberButtonDarkCover;
  form.inputField = parts.inputField;
  form.timerHolder = parts.timerHolder;
  form.timerText = parts.timerText;
  form.submitButton = parts.submitButton;
  form.submitButtonTitle = parts.submitButtonTitle;
  form.errorParent = parts.errorParent;
}

// The turning dots of a wait, centred on `parent` and moved by `offset`.
engine::GameObject* AddSpinner(engine::GameObject* parent, engine::Vec2 offset);

// Registers the common popups and widgets under their keys: "TextPopup", "YesNoPopup",
// "MiniLoadingPopup", "PreviewPopup", "AnimatedError", "FlowTextPopup", "GameUpdatePopup",
// "AuthenticationPopup".
void RegisterPopupTemplates(engine::Assets& assets);
// The keys RegisterPopupTemplates registers, in that order.
const std::vector<std::string>& PopupTemplateKeys();

}  // namespace content
