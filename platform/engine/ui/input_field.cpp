/*
 * Edits one line of UTF-8 text and shows it with a blinking caret. The event system's selection
 * starts and ends the editing. While it lasts, Update replays the frame's typed input on the value
 * and raises the change event, and the caret image is placed from LateUpdate. Changes decode the
 * value to code points and encode it back; the stored length and the caret count code points too,
 * so value, length and caret have to be updated together.
 */
#include "platform/engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/clipboard.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// Invalid bytes are dropped: what reaches the value is always valid UTF-8, so character indexes mean
// the same here and in the renderer.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: 110xxxxx starts two bytes, 1110xxxx three, 11110xxx four. A
    // stray continuation byte gives 0 and is skipped.
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte, 0x1F for two bytes. DB B1 becomes (0x1B <<
    // 6) | 0x31 = 0x6F1.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point each length may carry, indexed by length. It rejects overlong forms:
    // C0 80 decodes to 0, which is below 0x80.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Only one byte is skipped, so a good character right after a broken lead byte survives.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Expects code points that Decode let through; ranges are not checked again here.
std::string Encode(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// One locator serves every field. It is built on first use, so it can be installed during static
// initialisation, and it is empty until then.
InputField::CaretLocator& Locator() {
  static InputField::CaretLocator locator;
  return locator;
}

// Without the renderer: the text's estimated block, aligned in its rect, with the caret at the share of
// its width that the index is of the characters.
Rect EstimateCaret(const Text& text, int index) {
  const Rect r = text.rectTransform().rect();
  const Vec2 block = text.Measure(text.wrap ? r.width : INFINITY);
  const int count = static_cast<int>(Decode(text.text).size());
  const float lineHeight = static_cast<float>(text.fontSize) * text.lineSpacing;
  const int a = static_cast<int>(text.alignment);
  // The alignment value is read as a cell of a 3 by 3 grid: 5 gives column 2 and row 1, the right
  // column of the middle row.
  const int column = a % 3, row = a / 3;
  float left = r.x;
  if (column == 1) left = r.x + (r.width - block.x) / 2;
  if (column == 2) left = r.x + r.width - block.x;
  float top = r.y + r.height;
  // `top` is the upper edge of the line, with y growing upwards. In a rect 60 high from y = 0, a
  // line of 20 gets top 40 and fills 20 to 40.
  if (row == 1) top = r.y + (r.height + lineHeight) / 2;
  if (row == 2) top = r.y + lineHeight;
  // Character 3 of 12 stands at a quarter of the block's width. An empty text gives 0 instead of
  // dividing by zero.
  const float share = count > 0 ? static_cast<float>(index) / static_cast<float>(count) : 0;
  return {left + block.x * share, top - lineHeight, 0, lineHeight};
}

}  // namespace

bool InputField::Accepts(ContentType type, char32_t c) {
  if (type == ContentType::IntegerNumber)
    return (c >= U'0' && c <= U'9') || (c >= 0x06F0 && c <= 0x06F9) || (c >= 0x0660 && c <= 0x0669);
  // One line: no control characters (C0, DEL, C1), so no line breaks or tabs either.
  return c >= 0x20 && !(c >= 0x7F && c <= 0x9F);
}

void InputField::SetCaretLocator(CaretLocator locator) {
  Locator() = std::move(locator);
}

// Refused characters go before the limit is applied, so they take up no room: with digits only and
// a limit of 3, "1a234" becomes "123". The comparison uses the cleaned value, so setting an equal
// one neither redraws nor notifies.
void InputField::Set(const std::string& value, bool notify) {
  std::u32string chars = Decode(value);
  std::erase_if(chars, [this](char32_t c) { return !Accepts(contentType, c); });
  if (characterLimit > 0 && static_cast<int>(chars.size()) > characterLimit) chars.resize(characterLimit);
  std::string clean = Encode(chars);
  if (clean == _text) return;
  _text = std::move(clean);
  _length = static_cast<int>(chars.size());
  // The caret keeps its place unless the new value is shorter; Insert relies on it never passing
  // the length.
  _caret = std::min(_caret, _length);
  if (notify)
    Changed();
  else
    UpdateDisplay();
}

// Restarting the blink keeps the caret visible right after it moves.
void InputField::SetCaretPosition(int position) {
  _caret = std::clamp(position, 0, _length);
  _blinkStart = Time::unscaledTime();
}

void InputField::ActivateInputField() {
  if (_focused || !IsActive() || !IsInteractable()) return;
  EventSystem::current()->SetSelectedGameObject(&gameObject());
  // The selection cannot change from inside another object's select callbacks; focus anyway.
  if (!_focused) BeginEdit();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  EventSystem* events = EventSystem::current();
  // Clearing the selection can already end the editing through OnDeselect. EndEdit then returns at
  // once, so onEndEdit is raised only once.
  if (events->currentSelectedGameObject() == &gameObject()) events->SetSelectedGameObject(nullptr);
  EndEdit();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect() {
  if (IsActive() && IsInteractable()) BeginEdit();
}

void InputField::OnDeselect() {
  EndEdit();
}

void InputField::BeginEdit() {
  if (_focused) return;
  _focused = true;
  _caret = _length;
  _blinkStart = Time::unscaledTime();
  World::Current().input().SetTextInputActive(true);
  if (!_caretImage && textComponent) {
    auto* go = GameObject::Create("Caret", &textComponent->gameObject());
    RectTransform& t = go->transform();
    // With both anchors at one point, sizeDelta is the caret's full size; the pivot makes
    // anchoredPosition its bottom centre.
    t.anchorMin = t.anchorMax = {0.5f, 0.5f};
    t.pivot = {0.5f, 0};
    auto* image = go->AddComponent<Image>();
    image->raycastTarget = false;
    image->color = textComponent->color;
    _caretImage = image;
  }
  UpdateCaret();
}

void InputField::EndEdit() {
  if (!_focused) return;
  _focused = false;
  World::Current().input().SetTextInputActive(false);
  UpdateCaret();
  // Listeners get a copy, so one that sets a new value does not change the string the others
  // receive.
  onEndEdit.Invoke(std::string(_text));
}

void InputField::OnEnable() {
  UpdateDisplay();
}

// Disabling or destroying the field (its popup closing) drops the focus quietly: onEndEdit listeners
// act on a finished entry, and a closing screen has not finished one.
void InputField::OnDisable() {
  if (!_focused) return;
  // Cleared before the selection is, so that the OnDeselect this may cause finds no editing to end
  // and stays silent.
  _focused = false;
  World::Current().input().SetTextInputActive(false);
  if (EventSystem* events = EventSystem::current(); events->currentSelectedGameObject() == &gameObject())
    events->SetSelectedGameObject(nullptr);
  UpdateCaret();
}

void InputField::Update() {
  if (!_focused) return;
  // A field that stops being interactable ends its editing the normal way, onEndEdit included, and
  // ignores this frame's input.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // One report a frame, when the frame's edits changed the value.
  std::string before = _text;
  // A copy: listeners may queue input or end the editing.
  const std::vector<TypedInput> typed = World::Current().input().typedInput();
  for (const TypedInput& in : typed) {
    if (!_focused) break;
    std::u32string chars;
    switch (in.key) {
      case EditKey::None:
        Insert(in.text);
        break;
      case EditKey::Paste:
        Insert(Clipboard::GetText());
        break;
      case EditKey::Backspace:
      case EditKey::Delete: {
        // Both keys leave the caret at the removed index. In "abcd" with the caret at 2, Backspace
        // removes index 1 and Delete index 2. Backspace at the start gives -1 and Delete at the
        // end gives the length, and neither does anything.
        const int at = in.key == EditKey::Backspace ? _caret - 1 : _caret;
        if (at < 0 || at >= _length) break;
        chars = Decode(_text);
        chars.erase(static_cast<size_t>(at), 1);
        _text = Encode(chars);
        _length = static_cast<int>(chars.size());
        _caret = at;
        break;
      }
      case EditKey::Left:
        SetCaretPosition(_caret - 1);
        break;
      case EditKey::Right:
        SetCaretPosition(_caret + 1);
        break;
      case EditKey::Home:
        SetCaretPosition(0);
        break;
      case EditKey::End:
        SetCaretPosition(_length);
        break;
      case EditKey::Enter:
      case EditKey::Back:
        // The value so far is reported first, so onEndEdit sees every character typed before Enter.
        if (_text != before) Changed();
        // Marks these edits as reported, so the check after the loop does not raise them again.
        before = _text;
        DeactivateInputField();
        break;
    }
  }
  if (_text != before) Changed();
}

void InputField::Insert(const std::string& utf8) {
  std::u32string add = Decode(utf8);
  std::erase_if(add, [this](char32_t c) { return !Accepts(contentType, c); });
  // With a limit of 5 and 3 characters present, only the first 2 of a paste go in. The max covers
  // a limit lowered below the current length, which leaves no room.
  if (characterLimit > 0) add.resize(std::min<size_t>(add.size(), std::max(0, characterLimit - _length)));
  if (add.empty()) return;
  std::u32string chars = Decode(_text);
  chars.insert(static_cast<size_t>(_caret), add);
  _text = Encode(chars);
  _length = static_cast<int>(chars.size());
  _caret += static_cast<int>(add.size());
}

void InputField::Changed() {
  _blinkStart = Time::unscaledTime();
  UpdateDisplay();
  onValueChanged.Invoke(std::string(_text));
}

void InputField::UpdateDisplay() {
  if (textComponent) textComponent->text = _text;
  if (placeholder) placeholder->SetEnabled(_text.empty());
}

void InputField::LateUpdate() {
  UpdateCaret();
}

void InputField::UpdateCaret() {
  Image* image = _caretImage.Get();
  if (!image) return;
  Text* label = textComponent.Get();
  // The caret shows for the first half of each period: at 0.85 blinks a second, about 0.59 s of
  // 1.18 s. A rate of 0 or less keeps it on.
  const bool on = _focused && label &&
                  (caretBlinkRate <= 0 || std::fmod(Time::unscaledTime() - _blinkStart,
                                                    1.0 / caretBlinkRate) < 0.5 / caretBlinkRate);
  image->SetEnabled(on);
  if (!on) return;
  const Rect at = Locator() ? Locator()(*label, _caret) : EstimateCaret(*label, _caret);
  // The caret is a child of the text, anchored at its rect's centre.
  const Rect r = label->rectTransform().rect();
  RectTransform& t = image->rectTransform();
  t.anchoredPosition = {at.x - r.center().x, at.y - r.center().y};
  t.sizeDelta = {caretWidth, at.height};
}

}  // namespace engine
