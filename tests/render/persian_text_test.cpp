#include <gtest/gtest.h>
#include <hb.h>

#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/ui/text.h"
#include "platform/render/font_library.h"
#include "platform/render/text_layout.h"
#include "platform/render/text_measurer.h"
#include "platform/render/text_renderer.h"

using namespace platform;

namespace {

// Reference shaping: one HarfBuzz buffer per directional run, in the direction given, independent of the
// layout's bidi and itemisation code.
std::vector<uint32_t> ShapeRun(Font* font, std::string_view utf8, hb_direction_t dir) {
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, utf8.data(), static_cast<int>(utf8.size()), 0, -1);
  hb_buffer_set_direction(buf, dir);
  hb_buffer_guess_segment_properties(buf);
  hb_buffer_set_flags(buf, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
  hb_shape(font->hbFont(), buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  std::vector<uint32_t> ids;
  for (unsigned i = 0; i < n; ++i) ids.push_back(info[i].codepoint);
  hb_buffer_destroy(buf);
  return ids;
}

std::vector<uint32_t> Glyphs(const LayoutLine& line) {
  std::vector<uint32_t> ids;
  for (const auto& g : line.glyphs) ids.push_back(g.glyph);
  return ids;
}

// Left edge of the first glyph drawn for code point `index`.
float XOfCluster(const LayoutLine& line, uint32_t index) {
  for (const auto& g : line.glyphs)
    if (g.cluster == index) return g.x;
  ADD_FAILURE() << "no glyph for code point " << index;
  return -1;
}

std::vector<uint32_t> Concat(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class PersianTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = fonts.Get("default");
    ASSERT_NE(font, nullptr) << "no Persian font installed";
  }
  LayoutLine One(std::string_view text, bool asGiven = false) {
    TextLayout layout = LayoutText(text, TextStyle{font, 40, 1, asGiven});
    EXPECT_EQ(layout.lines.size(), 1u);
    return layout.lines.empty() ? LayoutLine{} : layout.lines[0];
  }
  FontLibrary fonts;
  Font* font = nullptr;
};

TEST_F(PersianTextTest, SentenceWithNumberIsJoinedRightToLeftWithTheNumberLeftToRight) {
  // "سطح ۱۲ تمام شد": the words read from the right, the number inside them from the left.
  LayoutLine line = One("سطح ۱۲ تمام شد");
  EXPECT_TRUE(line.rightToLeft);
  std::vector<uint32_t> expected =
      Concat({ShapeRun(font, " تمام شد", HB_DIRECTION_RTL), ShapeRun(font, "۱۲", HB_DIRECTION_LTR),
              ShapeRun(font, "سطح ", HB_DIRECTION_RTL)});
  EXPECT_EQ(Glyphs(line), expected);

  // The first letter of the first word is the rightmost glyph and in its initial form.
  const uint32_t isolatedSeen = ShapeRun(font, "س", HB_DIRECTION_RTL).at(0);
  ASSERT_FALSE(line.glyphs.empty());
  EXPECT_EQ(line.glyphs.back().cluster, 0u);
  EXPECT_NE(line.glyphs.back().glyph, isolatedSeen);
  // ۱ (code point 4) stands left of ۲ (code point 5), both left of the first word.
  EXPECT_LT(XOfCluster(line, 4), XOfCluster(line, 5));
  EXPECT_LT(XOfCluster(line, 5), XOfCluster(line, 0));
  // Glyphs are laid edge to edge from x = 0.
  float pen = 0;
  for (const auto& g : line.glyphs) pen += g.advance;
  EXPECT_FLOAT_EQ(line.width, pen);
}

TEST_F(PersianTextTest, LatinWordInsidePersianKeepsItsOrder) {
  // "بازی Kashi خوب": Persian words right to left around the Latin word, which reads left to right.
  LayoutLine line = One("بازی Kashi خوب");
  for (uint32_t i = 5; i < 9; ++i) EXPECT_LT(XOfCluster(line, i), XOfCluster(line, i + 1)) << i;
  EXPECT_GT(XOfCluster(line, 0), XOfCluster(line, 9));   // first Persian word at the right
  EXPECT_LT(XOfCluster(line, 11), XOfCluster(line, 5));  // last Persian word at the left
}

TEST_F(PersianTextTest, ZeroWidthNonJoinerBreaksJoiningAndIsNotDrawn) {
  // "می‌خواهم": ی takes its final form before the non-joiner, خ its initial form after it.
  const std::string withZwnj = "می\u200Cخواهم";
  LayoutLine line = One(withZwnj);
  EXPECT_EQ(Glyphs(line),
            Concat({ShapeRun(font, "خواهم", HB_DIRECTION_RTL), ShapeRun(font, "می", HB_DIRECTION_RTL)}));
  EXPECT_FLOAT_EQ(line.width, One("می").width + One("خواهم").width);  // and takes no room
  // Without it the word joins through: the glyphs differ.
  EXPECT_NE(Glyphs(line), Glyphs(One("میخواهم")));
}

TEST_F(PersianTextTest, AsGivenLaysOutLeftToRightAndStillJoins) {
  // Text already reversed for display ("حطس" is "سطح" backwards) reads left to right as given,
  // and the reversed word is shaped as the joined word.
  LayoutLine line = One("حطس ok", /*asGiven=*/true);
  EXPECT_FALSE(line.rightToLeft);
  EXPECT_EQ(Glyphs(line),
            Concat({ShapeRun(font, "سطح", HB_DIRECTION_RTL), ShapeRun(font, " ok", HB_DIRECTION_LTR)}));
  EXPECT_LT(XOfCluster(line, 2), XOfCluster(line, 4));  // as given: the Persian word left of "ok"
}

TEST_F(PersianTextTest, WrapsOnWholeWordsAndKeepsReadingOrderAcrossLines) {
  const std::string text = "سطح ۱۲ تمام شد";
  const float full = One(text).width;
  TextLayout wrapped = LayoutText(text, TextStyle{font, 40, 1, false}, full * 0.6f);
  ASSERT_GE(wrapped.lines.size(), 2u);
  for (const auto& l : wrapped.lines) EXPECT_LE(l.width, full * 0.6f + 0.01f);
  // The first line starts with the first word (code point 0) and no word is split across lines.
  EXPECT_EQ(wrapped.lines[0].glyphs.back().cluster, 0u);
  uint32_t lastOfPrevious = 0;
  for (const auto& l : wrapped.lines) {
    uint32_t lo = UINT32_MAX, hi = 0;
    for (const auto& g : l.glyphs) lo = std::min(lo, g.cluster), hi = std::max(hi, g.cluster);
    EXPECT_GE(lo, lastOfPrevious);
    lastOfPrevious = hi;
  }
  // A word wider than the line is left whole on a line of its own.
  TextLayout narrow = LayoutText("تمام", TextStyle{font, 40, 1, false}, 5);
  EXPECT_EQ(narrow.lines.size(), 1u);
}

TEST_F(PersianTextTest, NewlinesStartParagraphsAndBadUtf8DoesNotBreakLayout) {
  TextLayout layout = LayoutText("سطح\nKashi\n", TextStyle{font, 40, 1, false});
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_TRUE(layout.lines[0].rightToLeft);
  EXPECT_FALSE(layout.lines[1].rightToLeft);
  EXPECT_TRUE(layout.lines[2].glyphs.empty());
  EXPECT_EQ(DecodeUtf8("a\xff\xd8"), (std::vector<uint32_t>{'a', 0xfffd, 0xfffd}));
  EXPECT_EQ(LayoutText("a\xff"
                       "b",
                       TextStyle{font, 40, 1, false})
                .lines.at(0)
                .glyphs.size(),
            3u);
}

}  // namespace

namespace {

TEST(TextMeasurerTest, TextComponentsMeasureWithTheRealLayout) {
  platform::FontLibrary fonts;
  platform::TextRenderer renderer(fonts);
  platform::InstallTextMeasurer(renderer);
  engine::testkit::Harness h;
  h.world().scenes().Register("M", 0, [](engine::Scene&) {});
  h.world().scenes().LoadScene("M");
  auto* text = engine::GameObject::Create("t")->AddComponent<engine::Text>();
  text->text = "سطح ۱۲ تمام شد";
  text->fontSize = 40;
  const TextLayout one = LayoutText(text->text, TextStyle{fonts.Get("default"), 40, 1, false});
  EXPECT_FLOAT_EQ(text->preferredWidth(), one.Width());
  const engine::Vec2 wrapped = text->Measure(one.Width() * 0.6f);
  EXPECT_LT(wrapped.x, one.Width());
  EXPECT_FLOAT_EQ(wrapped.y, 2 * one.lineHeight);
  text->text.clear();
  EXPECT_EQ(text->Measure(100), (engine::Vec2{0, 0}));
  engine::Text::SetMeasurer({});
}

TEST(TextCacheTest, UnusedLabelsAreForgottenWhileDrawnOnesStay) {
  platform::FontLibrary fonts;
  platform::TextRenderer renderer(fonts);
  platform::TextRequest kept;
  kept.text = "ثابت";
  auto keptLabel = renderer.Rasterize(kept, 1);
  std::vector<std::string> texts;
  for (int i = 0; i < 20; ++i) texts.push_back("متن " + std::to_string(i));
  for (const auto& t : texts) {
    platform::TextRequest r;
    r.text = t;
    renderer.Rasterize(r, 1);
  }
  EXPECT_EQ(renderer.cachedLabels(), 21u);
  for (int frame = 0; frame < 5; ++frame) {
    renderer.Rasterize(kept, 1);  // drawn every frame
    renderer.EndFrame(/*keepFrames=*/2, /*capacity=*/4);
  }
  EXPECT_EQ(renderer.cachedLabels(), 1u);
  const uint64_t before = renderer.rasterisations();
  EXPECT_EQ(renderer.Rasterize(kept, 1), keptLabel) << "the label drawn each frame survived";
  EXPECT_EQ(renderer.rasterisations(), before);

  // A label under a scale animation is drawn at a new scale each frame; only recent scales are kept.
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(renderer.Rasterize(kept, 1 + 0.05f * i));
  const uint64_t afterAnimation = renderer.rasterisations();
  renderer.Rasterize(kept, 1.5f);
  EXPECT_EQ(renderer.rasterisations(), afterAnimation) << "the latest scale is kept";
  renderer.Rasterize(kept, 1.05f);
  EXPECT_EQ(renderer.rasterisations(), afterAnimation + 1) << "an old scale was let go";
}

}  // namespace
