/*
 * Checks where the caret lands in shaped text of both reading directions, in empty text and in an
 * input field. The fixture puts one centred Text, 800 units wide, into a scene, and the tests
 * compare LocateCaret's positions with each other or with the edges of the laid-out line. The
 * field test installs a locator in InputField's static state and clears it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/input_field.h"
#include "platform/render/font_library.h"
#include "platform/render/text_measurer.h"
#include "platform/render/text_renderer.h"

using namespace engine;
namespace tk = engine::testkit;

namespace {

class CaretTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fonts.Get("default"), nullptr) << "no Persian font installed";
    h.world().scenes().Register("C", 0, [](Scene&) {});
    h.world().scenes().LoadScene("C");
    auto* go = GameObject::Create("t");
    go->transform().sizeDelta = {800, 100};
    text = go->AddComponent<Text>();
    text->alignment = TextAnchor::MiddleCenter;
  }

  // Gives the x before each code point and after the last one. Positions count code points, not
  // bytes: four Persian digits are eight bytes but give five values.
  std::vector<float> CaretXs(const std::string& value) {
    text->text = value;
    std::vector<float> xs;
    const int n = static_cast<int>(platform::DecodeUtf8(value).size());
    for (int i = 0; i <= n; ++i) xs.push_back(platform::LocateCaret(renderer, *text, i).x);
    return xs;
  }

  platform::FontLibrary fonts;
  // Built from fonts, so fonts has to stay declared above it.
  platform::TextRenderer renderer{fonts};
  tk::Harness h;
  Text* text = nullptr;
};

TEST_F(CaretTest, CaretFollowsTheReadingDirectionOfTheShapedText) {
  auto increasing = [](const std::vector<float>& xs) {
    // The comparison is strict, so two neighbouring carets at the same x fail too.
    for (size_t i = 1; i < xs.size(); ++i)
      if (!(xs[i] > xs[i - 1])) return false;
    return true;
  };
  auto decreasing = [](std::vector<float> xs) {
    for (size_t i = 1; i < xs.size(); ++i)
      if (!(xs[i] < xs[i - 1])) return false;
    return true;
  };
  // Digits read left to right even in Persian script; letters of a Persian word right to left, the
  // lam-alef ligature of this one included.
  for (const char* ltr : {"0912", "۰۹۱۲۳", "٠١٢", "abc"}) EXPECT_TRUE(increasing(CaretXs(ltr))) << ltr;
  const std::vector<float> word = CaretXs("سلام");
  EXPECT_TRUE(decreasing(word)) << testing::PrintToString(word);
  platform::TextRequest request;
  request.text = "سلام";
  request.fontSize = 40;
  const platform::TextLayout& layout = renderer.Layout(request);
  const float left = -layout.Width() / 2;  // centred in a rect whose local origin is its centre
  EXPECT_NEAR(word.front(), left + layout.Width(), 0.5f) << "a right-to-left word starts at its right edge";
  EXPECT_NEAR(word.back(), left, 0.5f);
}

TEST_F(CaretTest, EmptyTextPutsTheCaretAtTheAlignedStart) {
  text->text.clear();
  const Rect centred = platform::LocateCaret(renderer, *text, 0);
  EXPECT_NEAR(centred.x, 0, 1e-3);
  EXPECT_GT(centred.height, 0);
  EXPECT_NEAR(centred.y + centred.height / 2, 0, 1e-3) << "vertically centred like the text would be";
  text->alignment = TextAnchor::MiddleLeft;
  // The rect is 800 wide about its centre, so its left edge is at -400.
  EXPECT_NEAR(platform::LocateCaret(renderer, *text, 0).x, -400, 1e-3);
}

TEST_F(CaretTest, FieldCaretUsesTheInstalledLocator) {
  platform::InstallCaretLocator(renderer);
  auto* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  root->AddComponent<GraphicRaycaster>();
  auto* go = GameObject::Create("Field", root);
  go->transform().sizeDelta = {800, 100};
  go->AddComponent<Image>();
  auto* field = go->AddComponent<InputField>();
  text->transform().SetParent(&go->transform(), false);
  text->text.clear();
  field->textComponent = text;
  field->SetText("۰۹۱۲");
  field->ActivateInputField();
  h.Step();
  ASSERT_NE(field->caret(), nullptr);
  // Index 4 is the place after the last of the four digits, where the field's caret is expected.
  EXPECT_NEAR(field->caret()->transform().anchoredPosition.x, platform::LocateCaret(renderer, *text, 4).x,
              1e-3);
  // The locator is static and tied to this fixture's renderer; left installed, it would outlast
  // that renderer and reach later tests.
  InputField::SetCaretLocator({});
}

}  // namespace
