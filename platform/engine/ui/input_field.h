#pragma once
#include <functional>
#include <string>

#include "platform/engine/event_handlers.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/unity_event.h"

namespace engine {

// A one-line text entry. A click focuses it (it becomes the event system's selection); a press
// elsewhere, Enter or the back key ends the editing and raises onEndEdit. While focused it takes the
// frame's typed text and editing keys from Input. The value is kept exactly as typed, in logical order;
// `textComponent` shows it through the ordinary Text rendering, and `placeholder` is shown while it is
// empty.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class ContentType {
    Standard,
    // Digits only: Latin 0-9, Persian ۰-۹ and Arabic-Indic ٠-٩, kept as typed; anything else is dropped.
    IntegerNumber,
  };

  Ref<Text> textComponent;
  Ref<Text> placeholder;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;        // in characters (code points); 0: no limit
  float caretBlinkRate = 0.85f;  // blinks a second
  float caretWidth = 4;          // canvas units
  UnityEvent<const std::string&> onValueChanged;
  UnityEvent<const std::string&> onEndEdit;

  const std::string& text() const { return _text; }
  // Drops what the content type refuses and cuts at the character limit; raises onValueChanged when
  // the stored value changes.
  void SetText(const std::string& value) { Set(value, true); }
  void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

  bool isFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();

  // In characters from the start of the value, 0 to its length.
  int caretPosition() const { return _caret; }
  void SetCaretPosition(int position);
  // The caret image, once the field has been focused (null before).
  Image* caret() const { return _caretImage.Get(); }

  // Whether `codePoint` may be entered under `type`.
  static bool Accepts(ContentType type, char32_t codePoint);

  // Where the caret stands when it is before character `index` of `text`'s value: a rect in the text
  // object's local space (x at the caret, y and height those of its line). The renderer installs one
  // from the shaped layout; without it the caret is spread evenly over an estimated width.
  using CaretLocator = std::function<Rect(const Text& text, int index)>;
  static void SetCaretLocator(CaretLocator locator);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Set(const std::string& value, bool notify);
  void BeginEdit();
  void EndEdit();
  // Inserts at the caret what the content type accepts and the limit leaves room for.
  void Insert(const std::string& utf8);
  void Changed();
  void UpdateDisplay();
  void UpdateCaret();

  std::string _text;
  int _length = 0;  // characters in _text
  int _caret = 0;
  bool _focused = false;
  double _blinkStart = 0;
  Ref<Image> _caretImage;
};

}  // namespace engine
