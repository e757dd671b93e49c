// What the software compositor leaves out of a frame: pixels under opaque pictures, pictures combined
// ahead of time, and everything that did not change since the frame before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/render/render_fixture.h"

using namespace rendertest;
using platform::OffscreenRenderer;
using platform::SoftwareSurface;

namespace {

constexpr uint32_t kWhite = 0xffffffff, kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

// Whether two surfaces hold the same pixels; the first difference is reported.
::testing::AssertionResult SamePixels(const SoftwareSurface& a, const SoftwareSurface& b) {
  // The loops run over a's size, so b must be at least as large; the renderers in these tests are
  // all 216 × 384.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y))
        return ::testing::AssertionFailure() << "pixel " << x << ", " << y << ": " << std::hex
                                             << a.Pixel(x, y) << " against " << b.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

class VisiblePixelsTest : public RenderTest {
 protected:
  // The frame as a compositor that never drew before draws it.
  const SoftwareSurface& Fresh() {
    // A new renderer has no earlier frame to reuse, so its result is the reference for frames
    // drawn in part. Each call destroys the renderer before it, and with it the surface returned
    // last time.
    fresh = std::make_unique<OffscreenRenderer>(216, 384);
    return Draw(*fresh);
  }
  // Kept as a member so that the surface returned by Fresh() outlives the call.
  std::unique_ptr<OffscreenRenderer> fresh;
};

// The canvas is 1080 × 1920 units on a 216 × 384 surface, so 5 units make one pixel. Canvas y
// grows upwards and surface rows grow downwards, hence the 384 - y in the lookups.
TEST_F(VisiblePixelsTest, PicturesUnderAnOpaquePictureAreNotDrawnButShowThroughItsHoles) {
  AddImage("bg", {0, 0, 1080, 1920}, Color::White());
  Image* under = AddImage("under", {100, 100, 200, 200}, Color::White());
  under->sprite = MakeSprite(MakeTexture(40, 40, kRed));
  Image* over = AddImage("over", {50, 50, 400, 400}, Color::White());
  over->sprite = MakeSprite(MakeTexture(80, 80, kBlue));
  OffscreenRenderer r(216, 384);
  const SoftwareSurface& s = Draw(r);
  // The red picture spans 100 to 300 on both axes and the blue one 50 to 450, so red is covered
  // completely. The background is covered only in part and still has to be drawn.
  EXPECT_EQ(r.compositor().hiddenCommands(), 1u) << "the red picture";
  EXPECT_EQ(s.Pixel(40, 384 - 40), kBlue);
  EXPECT_EQ(s.Pixel(150, 384 - 300), kWhite);

  // A picture with a transparent quadrant hides only what lies under its opaque part.
  over->sprite = MakeSprite(MakeTexture(80, 80, 0, kBlue, kBlue, kBlue));
  // The reference s is not fetched again: it shows the new frame after each Draw(r).
  Draw(r);
  EXPECT_EQ(r.compositor().hiddenCommands(), 0u);
  // The blue picture takes columns 10 to 89 and rows 294 to 373, so its transparent top-left
  // quadrant is columns 10 to 49 and rows 294 to 333. Red starts at column 20 and row 324, which
  // puts (30, 328) inside both.
  EXPECT_EQ(s.Pixel(30, 328), kRed) << "through the hole";
  EXPECT_EQ(s.Pixel(60, 300), kBlue);
  // Faded, the same picture hides nothing.
  over->sprite = MakeSprite(MakeTexture(80, 80, kBlue));
  over->color = {1, 1, 1, 0.5f};
  Draw(r);
  EXPECT_EQ(r.compositor().hiddenCommands(), 0u);
  // At alpha 0.5 half of the red remains and half of the blue is added, about 0x80 each; the
  // tolerance of 1 allows for rounding.
  EXPECT_NEAR(R(s.Pixel(40, 384 - 40)), 0x80, 1) << "half blue over red";
  EXPECT_NEAR(B(s.Pixel(40, 384 - 40)), 0x80, 1);
  EXPECT_TRUE(SamePixels(s, Fresh()));
}

// A tile: a soft shadow, a plate and a face, each inside the one before.
TEST_F(VisiblePixelsTest, NestedPicturesAreCombinedOnceAndLookAsIfDrawnInTurn) {
  AddImage("bg", {0, 0, 1080, 1920}, Color::White());
  auto shadow = MakeSprite(MakeTexture(30, 30, 0x80000000));
  auto plate = MakeSprite(MakeTexture(20, 20, kRed));
  // Colours are premultiplied, so half-transparent full green is 0x80008000, with green equal to
  // alpha.
  auto face = MakeSprite(MakeTexture(10, 10, kGreen, kGreen, 0x80008000, 0x80008000));
  for (int i = 0; i < 3; ++i) {
    // The tiles start at 100, 400 and 700 and are 300 wide, so they touch without overlapping.
    const float x = 100 + 300.f * i;
    AddImage("shadow", {x, 500, 300, 300}, Color::White())->sprite = shadow;
    // Only the third tile has a tinted plate. The first two have the same sprites, colours and
    // layout, which is why three tiles need just two combined pictures.
    AddImage("plate", {x + 50, 550, 200, 200}, i == 2 ? Color{0.5f, 0.5f, 0.5f, 1} : Color::White())->sprite =
        plate;
    AddImage("face", {x + 100, 600, 100, 100}, Color::White())->sprite = face;
  }
  OffscreenRenderer r(216, 384);
  for (int i = 0; i < 2; ++i) Draw(r);
  EXPECT_EQ(r.compositor().combinedPictures(), 2u) << "one per look: plain and tinted";
  const SoftwareSurface& s = r.surface();
  // The shadow reaches up to canvas y 800, which is 160 pixels above the bottom, so its first row
  // is 224. Plate and face start 10 and 20 pixels further in, and each lookup lies 2 pixels inside
  // its layer.
  const int top = 384 - 160;  // canvas y 800
  // Black at alpha 0x80 leaves 255 - 128 = 127 of the white, which is 0x7f.
  EXPECT_NEAR(R(s.Pixel(22, top + 2)), 0x7f, 1) << "the shadow's edge: half black over white";
  EXPECT_EQ(s.Pixel(32, top + 12), kRed) << "the plate";
  EXPECT_EQ(s.Pixel(42, top + 22), kGreen) << "the face's top half";
  // Row top + 32 is in the lower half of the face, which spans top + 20 to top + 39. Its alpha of
  // 0x80 leaves 0x7f of the plate's red and adds 0x80 green.
  EXPECT_NEAR(R(s.Pixel(42, top + 32)), 0x7f, 1) << "half green over red";
  EXPECT_NEAR(G(s.Pixel(42, top + 32)), 0x80, 1);
  EXPECT_NEAR(R(s.Pixel(152, top + 12)), 0x80, 1) << "the tinted plate";
  EXPECT_TRUE(SamePixels(s, Fresh()));
}

TEST_F(VisiblePixelsTest, OnlyWhatChangedIsRedrawnAndTheFrameIsTheSameAsAFullRedraw) {
  AddImage("bg", {0, 0, 1080, 1920}, Color::Hex(0x204060));
  Image* tile = AddImage("tile", {100, 100, 200, 200}, Color::White());
  tile->sprite = MakeSprite(MakeTexture(40, 40, kRed, kGreen, kBlue, 0x80808080));
  Image* rotated = AddImage("rotated", {0, 0, 300, 100}, Color{1, 1, 0, 0.7f});
  // With the pivot in the middle, the position set next is the picture's centre, and the rotation
  // turns it about that point.
  rotated->transform().pivot = {0.5f, 0.5f};
  rotated->transform().anchoredPosition = {600, 1200};
  rotated->transform().localRotation = 30;
  Image* pie = AddImage("pie", {500, 300, 300, 300}, Color::Hex(0xff00ff));
  pie->type = ImageType::Filled;
  pie->fillAmount = 0.6f;
  Text* label = AddText("label", {0, 1500, 1080, 300}, "سطح ۱۲", 120);
  OffscreenRenderer r(216, 384);
  Draw(r);
  EXPECT_EQ(r.compositor().redrawn(), (platform::PixelRect{0, 0, 216, 384})) << "the first frame is whole";
  Draw(r);
  EXPECT_TRUE(r.compositor().redrawn().empty()) << "nothing changed";

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on each other: the tile that comes back on top still has the position and tint
  // given to it by the first two.
  const Step steps[] = {
      {"a move",
       [&] {
         tile->transform().anchoredPosition = {130, 160};
       }},
      {"a tint",
       [&] {
         tile->color = {0.5f, 0.5f, 1, 1};
       }},
      {"a turn", [&] { rotated->transform().localRotation = 45; }},
      {"a fill", [&] { pie->fillAmount = 0.3f; }},
      {"a new text", [&] { label->text = "سطح ۱۳"; }},
      {"one gone", [&] { tile->gameObject().SetActive(false); }},
      {"one back on top",
       [&] {
         tile->gameObject().SetActive(true);
         tile->transform().SetAsLastSibling();
       }},
  };
  for (const Step& step : steps) {
    step.change();
    Draw(r);
    // One rectangle has to hold both the old and the new place of whatever changed. For the move,
    // the tile goes from columns 20 to 59 to columns 26 to 65 and rises 12 pixels, so at least 46
    // × 52 = 2392 pixels are redrawn, far below the limit of 41472.
    const platform::PixelRect redrawn = r.compositor().redrawn();
    EXPECT_FALSE(redrawn.empty()) << step.what;
    EXPECT_LT(redrawn.width * redrawn.height, 216 * 384 / 2) << step.what << ": only around the change";
    // A rectangle that is too small would leave stale pixels behind, and the comparison with a
    // full drawing shows them.
    EXPECT_TRUE(SamePixels(r.surface(), Fresh())) << step.what;
  }
  // A new picture in the old one's place, of the same size, is a change.
  tile->sprite = MakeSprite(MakeTexture(40, 40, kWhite));
  Draw(r);
  EXPECT_TRUE(SamePixels(r.surface(), Fresh()));
  // And so is a new background colour, which redraws everything.
  r.background = Color::White();
  Draw(r);
  EXPECT_EQ(r.compositor().redrawn(), (platform::PixelRect{0, 0, 216, 384}));
}

}  // namespace
