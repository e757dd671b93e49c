/*
 * Tests the text field by queuing taps, typed text, pastes and editing keys, then stepping a frame
 * in which the field handles them. Most tests start by focusing a field built by the fixture and
 * then compare its text, caret and focus. Change and end-edit callbacks append to one shared log,
 * so the order of events across several fields and buttons can be checked as a list. The later
 * tests cover what ends an edit, how the caret is shown, and the field made by the content UI kit.
 */
#include "platform/engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "content/ui/ui_kit.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;
using namespace uitest;
namespace tk = engine::testkit;

namespace {

// Reads the back key the way a popup does, to see whether a press reached the game.
class BackWatcher : public Component {
 public:
  int presses = 0;

 protected:
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++presses;
  }
};

class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    field = MakeField("Field", {100, 100, 600, 120});
  }

  // Builds the field from a frame image with two stretched labels as children, one for the value
  // and one for the hint.
  InputField* MakeField(const std::string& name, Rect r) {
    auto* go = MakeImage(name, canvas, r);
    auto* f = go->AddComponent<InputField>();
    auto* text = GameObject::Create("Text", go);
    text->transform().Stretch();
    f->textComponent = text->AddComponent<Text>();
    // The labels cover the frame, so they are kept out of hit testing and a tap lands on the field
    // itself.
    f->textComponent->raycastTarget = false;
    auto* hint = GameObject::Create("Placeholder", go);
    hint->transform().Stretch();
    f->placeholder = hint->AddComponent<Text>();
    f->placeholder->text = "hint";
    f->placeholder->raycastTarget = false;
    // Capturing the name lets entries from several fields share the log and still be told apart.
    f->onValueChanged.AddListener(
        [this, name](const std::string& v) { log.push_back(name + ".changed:" + v); });
    f->onEndEdit.AddListener([this, name](const std::string& v) { log.push_back(name + ".end:" + v); });
    return f;
  }

  // The tap takes effect in the step. The ASSERT leaves only this helper, so the caller goes on
  // after a failure.
  void Focus(InputField* f) {
    tk::Tap(h, *f);
    h.Step();
    ASSERT_TRUE(f->isFocused());
  }

  GameObject* canvas = nullptr;
  InputField* field = nullptr;
};

using Op = std::variant<std::string, EditKey>;

// Queues everything without stepping, so the field gets text and keys within one frame and must
// apply them in this order.
void Queue(tk::Harness& h, const std::vector<Op>& ops) {
  for (const Op& op : ops) {
    if (auto* s = std::get_if<std::string>(&op))
      tk::Type(h, *s);
    else
      tk::PressEditKey(h, std::get<EditKey>(op));
  }
}

TEST_F(InputFieldTest, TypingEditingKeysAndCaretMoves) {
  using enum EditKey;
  struct Case {
    std::vector<Op> ops;
    std::string text;
    int caret;
  };
  // Starting from an empty field, 123 with two Lefts puts the caret at 1; Backspace then removes
  // the 1, leaving 23 with the caret at 0. Moves and deletions past either end do nothing.
  const std::vector<Case> cases = {
      {{"12", "3"}, "123", 3},
      {{"123", Backspace}, "12", 2},
      {{"123", Left, Left, Backspace}, "23", 0},
      {{"123", Home, Delete}, "23", 0},
      {{"123", Home, "0"}, "0123", 1},
      {{"123", Left, "x"}, "12x3", 3},
      {{"123", End, Delete, Right, "4"}, "1234", 4},
      {{Backspace, Delete, Left, Home}, "", 0},
      {{"ab", Home, Left, Backspace, End, "c"}, "abc", 3},
      // Characters, not bytes: the caret steps over whole Persian letters.
      {{"سلام", Left, Backspace}, "سلم", 2},
      {{"سلام", Home, Right, Delete, "۱"}, "س۱ام", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    field->SetText("");
    Focus(field);
    Queue(h, c.ops);
    h.Step();
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->caretPosition(), c.caret);
    EXPECT_EQ(field->textComponent->text, c.text) << "the label shows the value as stored";
    // Ends the edit so that the next case starts with a new focus.
    field->DeactivateInputField();
  }
}

TEST_F(InputFieldTest, ShowsPlaceholderOnlyWhileEmptyAndReportsEachChange) {
  h.Step();
  EXPECT_TRUE(field->placeholder->enabled());
  field->SetText("42");
  // A repeated value is not a change, so the log gets 42 only once.
  field->SetText("42");
  EXPECT_FALSE(field->placeholder->enabled());
  field->SetTextWithoutNotify("");
  EXPECT_TRUE(field->placeholder->enabled());
  Focus(field);
  tk::Type(h, "78");
  tk::PressEditKey(h, EditKey::Backspace);
  h.Step();
  // The 9 is typed and removed in the same frame, so the text ends as it began and nothing is
  // reported.
  tk::Type(h, "9");
  tk::PressEditKey(h, EditKey::Backspace);
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Field.changed:42", "Field.changed:7"}))
      << "one report for a frame's edits, none when they cancel out, a silent set or a repeated value";
}

TEST_F(InputFieldTest, CharacterLimitCutsTypingPasteAndSet) {
  field->characterLimit = 4;
  field->SetText("123456");
  EXPECT_EQ(field->text(), "1234");
  Focus(field);
  // The field is full, so the 5 at the end and the 0 at the start are both dropped, and the caret
  // does not move for a refused character.
  tk::Type(h, "5");
  tk::PressEditKey(h, EditKey::Home);
  tk::Type(h, "0");
  h.Step();
  EXPECT_EQ(field->text(), "1234");
  EXPECT_EQ(field->caretPosition(), 0);
  // Deleting the 1 leaves 234 and room for one character, so only the first of the three pasted
  // digits enters. The limit counts characters: that Persian digit takes two bytes.
  tk::PressEditKey(h, EditKey::Delete);
  tk::Paste(h, "۹۸۷");
  h.Step();
  EXPECT_EQ(field->text(), "۹234") << "only what fits is pasted, at the caret";
  EXPECT_EQ(field->caretPosition(), 1);
}

TEST_F(InputFieldTest, IntegerNumberKeepsDigitsOfEveryScriptAsTyped) {
  field->contentType = InputField::ContentType::IntegerNumber;
  struct Case {
    std::string typed, kept;
  };
  // Digits are kept in the script they were typed in, while letters, spaces and signs are dropped,
  // even a leading plus. Typing, pasting and SetText must all filter alike.
  const std::vector<Case> cases = {
      {"0912abc345", "0912345"}, {"۰۹۱۲ ۳۴۵", "۰۹۱۲۳۴۵"}, {"٠١٢٣٤", "٠١٢٣٤"},
      {"+98-9۱٢x", "989۱٢"},     {"قدیمی\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->SetText("");
    Focus(field);
    tk::Type(h, c.typed);
    h.Step();
    EXPECT_EQ(field->text(), c.kept);
    field->SetText("");
    tk::Paste(h, c.typed);
    h.Step();
    EXPECT_EQ(field->text(), c.kept) << "pasted";
    field->DeactivateInputField();
    field->SetText(c.typed);
    EXPECT_EQ(field->text(), c.kept) << "set";
  }
}

TEST_F(InputFieldTest, StandardDropsControlCharactersAndInvalidBytes) {
  Focus(field);
  tk::Type(h, "a\tb\nc\x7f");
  // The byte c3 opens a two-byte character, but the bracket cannot continue it. Only the broken
  // byte is dropped, and the bracket and the e after it survive.
  tk::Paste(h, "d\r\xff\xc3(e");
  h.Step();
  EXPECT_EQ(field->text(), "abcd(e");
}

TEST_F(InputFieldTest, TypingReachesOnlyTheFocusedField) {
  // With no field focused, typed text is discarded and not kept for the next field that gains
  // focus.
  tk::Type(h, "lost");
  h.Step();
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(h.world().input().textInputActive());
  InputField* other = MakeField("Other", {100, 400, 600, 120});
  Focus(field);
  EXPECT_TRUE(h.world().input().textInputActive());
  tk::Type(h, "1");
  h.Step();
  // Focusing the second field ends the first one's edit, which is why its end entry comes before
  // the other's change.
  Focus(other);
  EXPECT_FALSE(field->isFocused());
  tk::Type(h, "2");
  h.Step();
  EXPECT_EQ(field->text(), "1");
  EXPECT_EQ(other->text(), "2");
  EXPECT_EQ(log, (std::vector<std::string>{"Field.changed:1", "Field.end:1", "Other.changed:2"}));
  EXPECT_TRUE(h.world().input().textInputActive());
}

TEST_F(InputFieldTest, PressElsewhereEndsEditingBeforeTheClickIsDelivered) {
  auto* buttonGo = MakeImage("Submit", canvas, {100, 600, 300, 100});
  auto* button = buttonGo->AddComponent<Button>();
  // Logs the focus state at click time, so the list shows that the handler already sees a finished
  // entry.
  button->onClick.AddListener(
      [&] { log.push_back(std::string("Submit.click focused=") + (field->isFocused() ? "yes" : "no")); });
  Focus(field);
  tk::Type(h, "12");
  h.Step();
  tk::Tap(h, *button);
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Field.changed:12", "Field.end:12", "Submit.click focused=no"}));
  EXPECT_FALSE(h.world().input().textInputActive());

  log.clear();
  Focus(field);
  tk::Tap(h, {1000, 1800});  // nothing there
  h.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(log, (std::vector<std::string>{"Field.end:12"}));
}

TEST_F(InputFieldTest, EnterEndsEditingOnceWithEverythingTypedBeforeIt) {
  Focus(field);
  tk::Type(h, "12");
  tk::PressEditKey(h, EditKey::Enter);
  tk::Type(h, "3");  // after Enter: the field no longer has focus
  h.Step();
  // The edit is already over, so neither a tap elsewhere nor an explicit deactivation may report a
  // second end.
  tk::Tap(h, {1000, 1800});
  h.Step();
  field->DeactivateInputField();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "12");
  EXPECT_EQ(log, (std::vector<std::string>{"Field.changed:12", "Field.end:12"}));
}

TEST_F(InputFieldTest, BackKeyFirstClosesTheEntryThenReachesTheGame) {
  auto* watcher = canvas->AddComponent<BackWatcher>();
  Focus(field);
  // Closing the entry uses up this press: the watcher, which polls the key in its own Update, must
  // not see it in the same frame.
  tk::PressBack(h);
  h.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(watcher->presses, 0) << "the back press that closes the entry is the field's";
  EXPECT_EQ(log, (std::vector<std::string>{"Field.end:"}));
  tk::PressBack(h);
  h.Step();
  EXPECT_EQ(watcher->presses, 1);
}

TEST_F(InputFieldTest, NonInteractableFieldIgnoresClicksAndTyping) {
  field->interactable = false;
  tk::Tap(h, *field);
  tk::Type(h, "1");
  h.Step();
  // Activating from code is refused as well as a tap.
  field->ActivateInputField();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "");

  field->interactable = true;
  Focus(field);
  // The group sits on the canvas above the field and is added during an edit. Focus must be lost
  // before the queued 2 is applied.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  tk::Type(h, "2");
  h.Step();
  EXPECT_FALSE(field->isFocused()) << "a group that stops interaction ends the editing";
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(h.world().input().textInputActive());
}

TEST_F(InputFieldTest, DisablingTheFieldDropsFocusWithoutEndEdit) {
  Focus(field);
  // Unlike Enter, Back or a press elsewhere, this drops the edit silently: the log stays empty and
  // the event system no longer has a selected object.
  field->gameObject().SetActive(false);
  h.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(h.world().input().textInputActive());
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(InputFieldTest, CaretBlinksAndFollowsTheCaretPosition) {
  field->caretBlinkRate = 1;  // half a second on, half off
  // The caret image does not exist until the field is first focused.
  EXPECT_EQ(field->caret(), nullptr);
  Focus(field);
  Image* caret = field->caret();
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->enabled());
  // At one blink per second the caret is on for the first 0.5 s, so 0.6 s falls in the hidden
  // half.
  h.RunFor(0.6);
  EXPECT_FALSE(caret->enabled());
  tk::Type(h, "1234");
  h.Step();
  EXPECT_TRUE(caret->enabled()) << "typing shows the caret at once";
  const float atEnd = caret->transform().anchoredPosition.x;
  tk::PressEditKey(h, EditKey::Home);
  h.Step();
  EXPECT_LT(caret->transform().anchoredPosition.x, atEnd);
  field->DeactivateInputField();
  h.Step();
  EXPECT_FALSE(caret->enabled());
}

TEST_F(InputFieldTest, KitFieldFocusesFromItsFrameAndShowsWhatIsTyped) {
  auto* root = GameObject::Create("Screen");
  content::ui::MakeScreenCanvas(*root, 5);
  InputField* kit = content::ui::AddInputField("Phone", root, {0, 0}, {700, 140}, "وارد کردن شماره",
                                               InputField::ContentType::IntegerNumber);
  h.Step();
  EXPECT_TRUE(kit->placeholder->enabled());
  EXPECT_EQ(kit->placeholder->text, "وارد کردن شماره");
  tk::Tap(h, "Screen/Phone");
  // Queued in the same frame as the tap, so the field must take focus before the text is handled.
  // The hyphen is dropped by the integer filter.
  tk::Type(h, "۰۹۱۲-345");
  h.Step();
  EXPECT_TRUE(kit->isFocused());
  EXPECT_EQ(kit->textComponent->text, "۰۹۱۲345");
  EXPECT_FALSE(kit->placeholder->enabled());
}

}  // namespace
