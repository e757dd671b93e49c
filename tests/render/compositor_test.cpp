/*
 * Draws small scenes offscreen and reads pixels back to check how pictures, fills, masks,
 * transforms and text reach a surface. The tests place objects on a 1080 × 1920 canvas whose y
 * runs up, draw them with an OffscreenRenderer of a chosen size and compare pixels whose y runs
 * down; where nothing is drawn the surface is opaque black. Tests that count cached copies or
 * rasterisations keep one renderer over several draws, because the counts build up in it. The last
 * test sends the same scene through SdlCompositor and compares the two pictures.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/draw_order.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/render/draw_list.h"
#include "platform/render/font_library.h"
#include "platform/render/sdl_compositor.h"
#include "platform/render/text_renderer.h"
#include "tests/render/render_fixture.h"

using namespace rendertest;
using platform::OffscreenRenderer;
using platform::SoftwareSurface;

namespace {

// The surface pixel under a canvas point.
uint32_t At(const SoftwareSurface& s, Vec2 canvasPoint) {
  // The surface size alone decides the mapping, so tests can keep canvas coordinates at any scale.
  // On a 540 × 960 surface the point (700, 1450) becomes pixel (350, 235): half of 700, and 960 -
  // 725 from the top. Fractions are cut off, so points should lie clear of the edges being tested.
  auto vp = platform::Viewport::Fit(s.width(), s.height());
  Vec2 d = vp.CanvasToDevice().Apply(canvasPoint);
  return s.Pixel(static_cast<int>(d.x), static_cast<int>(d.y));
}

// Alpha is the top byte, followed by red, green and blue.
constexpr uint32_t kWhite = 0xffffffff, kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

TEST_F(RenderTest, CanvasIsDrawnUprightAndLetterboxedInAnySurface) {
  AddImage("bg", {0, 0, 1080, 1920}, Color::Hex(0x808080));
  AddImage("bottomLeft", {0, 0, 540, 960}, Color::Hex(0xff0000));
  // Height limits the scale: 192 / 1920 = 0.1, so the canvas is 108 px wide and each bar is (216 -
  // 108) / 2 = 54 px.
  OffscreenRenderer wide(216, 192);  // twice as wide as the canvas shape: bars left and right
  const auto& s = Draw(wide);
  EXPECT_EQ(s.Pixel(10, 96), 0xff000000u) << "bar";
  // 10 px up from the bottom is 100 canvas units, inside the red rect; the next check, 10 px down
  // from the top, is at 1820 and above it. A picture drawn upside down would swap the two colours.
  EXPECT_EQ(s.Pixel(54 + 10, 192 - 10), kRed) << "bottom-left of the canvas";
  EXPECT_EQ(s.Pixel(54 + 10, 10), 0xff808080u) << "top-left of the canvas";
  EXPECT_EQ(s.Pixel(216 - 10, 96), 0xff000000u) << "bar";
}

TEST_F(RenderTest, TintAndCanvasGroupAlphaMultiplyThePicture) {
  struct Case {
    const char* label;
    bool textured;
    Color tint;
    float groupAlpha;
    uint32_t expected;
  };
  // Everything is blended over black, so a channel ends up as tint × tint alpha × group alpha ×
  // 255. With both alphas at 0.5, blue is 0.25 × 255 = 63.75, close to 0x40.
  const Case cases[] = {
      {"white picture, red tint", true, {1, 0, 0, 1}, 1, 0xffff0000},
      {"half transparent", true, {1, 1, 1, 0.5f}, 1, 0xff808080},
      {"group fades a green tint", true, {0, 1, 0, 1}, 0.5f, 0xff008000},
      {"tint and group alpha together", true, {0, 0, 1, 0.5f}, 0.5f, 0xff000040},
      {"no sprite: flat colour", false, {0, 0, 1, 0.5f}, 1, 0xff000080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* group = Place("group", {0, 0, 1080, 1920});
    group->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
    Image* img = AddImage("img", {0, 0, 1080, 1920}, c.tint, group);
    if (c.textured) img->sprite = MakeSprite(MakeTexture(8, 8, kWhite));
    OffscreenRenderer r(108, 192);
    uint32_t p = Draw(r).Pixel(50, 100);
    // A tolerance of 2 allows for rounding in each multiplication.
    EXPECT_NEAR(R(p), R(c.expected), 2);
    EXPECT_NEAR(G(p), G(c.expected), 2);
    EXPECT_NEAR(B(p), B(c.expected), 2);
    // The group is removed and the world stepped before the next case; otherwise an old picture
    // could show through a half transparent new one.
    Destroy(group);
    h.Step();
  }
}

TEST_F(RenderTest, SlicedImageKeepsItsBordersAndStretchesTheCentre) {
  // 30 × 30: a red frame 10 texels wide around green.
  auto tex = MakeTexture(30, 30, kGreen);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      if (x < 10 || x >= 20 || y < 10 || y >= 20) tex->pixels[y * 30 + x] = kRed;
  auto sprite = MakeSprite(tex);
  // All four borders are 10 texels, matching the red frame, which leaves a 10 × 10 green centre to
  // stretch.
  for (float& b : sprite->border) b = 10;
  Image* img = AddImage("panel", {100, 100, 600, 400}, Color::White());
  img->sprite = sprite;
  img->type = ImageType::Sliced;
  // At this size one canvas unit is one pixel, so a 10-texel border should cover 10 units of the
  // panel.
  OffscreenRenderer r(1080, 1920);
  const auto& s = Draw(r);
  EXPECT_EQ(At(s, {105, 300}), kRed) << "left border, 5 units in";
  // Plain stretching would make the left border 600 / 3 = 200 units wide and this point red.
  EXPECT_EQ(At(s, {115, 300}), kGreen) << "just inside the border";
  EXPECT_EQ(At(s, {400, 300}), kGreen) << "centre";
  // The panel ends at (700, 500), so this point is 5 units in from both edges.
  EXPECT_EQ(At(s, {695, 495}), kRed) << "top-right corner";
  EXPECT_EQ(At(s, {400, 105}), kRed) << "bottom border";
  EXPECT_EQ(At(s, {400, 115}), kGreen);
  // Smaller than its borders: the borders shrink together, nothing spills outside the rect.
  img->transform().sizeDelta = {10, 10};
  // Two borders of 10 do not fit into 10 units, so each shrinks to 5. The point (104, 104) is 4
  // units in and still red, while (112, 104) is 2 units past the right edge at 110.
  const auto& small = Draw(r);
  EXPECT_EQ(At(small, {104, 104}), kRed);
  EXPECT_EQ(A(At(small, {112, 104})), 0xff);
  EXPECT_EQ(At(small, {112, 104}), 0xff000000u) << "outside the rect";
}

TEST_F(RenderTest, FilledImageDrawsOnlyTheFilledPart) {
  using FM = FillMethod;
  struct Case {
    const char* label;
    FM method;
    int origin;
    bool clockwise;
    float amount;
    // One sample list must show some drawing and the other must stay background; either may be
    // empty, as for a zero fill.
    std::vector<Vec2> filled, empty;  // points of the unit square (x right, y up)
  };
  // Origin numbers depend on the method: 0 is the left for Horizontal but the bottom for Vertical
  // and Radial360, where 2 is the top. A clockwise quarter from the top covers only the top-right
  // quadrant, hence the sample (0.75, 0.75). Radial90 from the bottom-left corner starts along the
  // left edge, so half of it fills the triangle above the diagonal, with (0.2, 0.8) inside and
  // (0.8, 0.2) outside.
  const Case cases[] = {
      {"horizontal from the left", FM::Horizontal, 0, true, 0.5f, {{0.25f, 0.5f}}, {{0.75f, 0.5f}}},
      {"horizontal from the right", FM::Horizontal, 1, true, 0.5f, {{0.75f, 0.5f}}, {{0.25f, 0.5f}}},
      {"vertical from the bottom", FM::Vertical, 0, true, 0.25f, {{0.5f, 0.1f}}, {{0.5f, 0.4f}}},
      {"radial 360 from the top, clockwise",
       FM::Radial360,
       2,
       true,
       0.25f,
       {{0.75f, 0.75f}},
       {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
      {"radial 360 from the top, anticlockwise",
       FM::Radial360,
       2,
       false,
       0.25f,
       {{0.25f, 0.75f}},
       {{0.75f, 0.75f}, {0.25f, 0.25f}}},
      {"radial 360 from the bottom, three quarters",
       FM::Radial360,
       0,
       true,
       0.75f,
       {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
       {{0.75f, 0.25f}}},
      {"radial 90 from the bottom-left corner", FM::Radial90, 0, true, 0.5f, {{0.2f, 0.8f}}, {{0.8f, 0.2f}}},
      {"radial 180 from the bottom edge", FM::Radial180, 0, true, 0.5f, {{0.2f, 0.5f}}, {{0.8f, 0.5f}}},
      {"nothing at zero", FM::Radial360, 0, true, 0, {}, {{0.5f, 0.5f}, {0.25f, 0.25f}}},
  };
  const Rect rect{240, 660, 600, 600};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each shape is drawn flat and with a picture, and both must cover the same points.
    for (bool textured : {false, true}) {
      Image* img = AddImage("fill", rect, Color::White());
      if (textured) img->sprite = MakeSprite(MakeTexture(16, 16, kBlue));
      img->type = ImageType::Filled;
      img->fillMethod = c.method;
      img->fillOrigin = c.origin;
      img->fillClockwise = c.clockwise;
      img->fillAmount = c.amount;
      OffscreenRenderer r(270, 480);
      const auto& s = Draw(r);
      // Turns a unit-square point into a canvas point: (0.25, 0.5) becomes (390, 960).
      auto at = [&](Vec2 u) { return At(s, {rect.x + u.x * rect.width, rect.y + u.y * rect.height}); };
      // Only a difference from the background is asked for, since the flat fill is white and the
      // textured one blue.
      for (Vec2 u : c.filled)
        EXPECT_NE(at(u), 0xff000000u) << "textured " << textured << " at " << u.x << "," << u.y;
      for (Vec2 u : c.empty)
        EXPECT_EQ(at(u), 0xff000000u) << "textured " << textured << " at " << u.x << "," << u.y;
      // The next fill uses the same rect, so this one has to be gone or it would colour points
      // expected to be empty.
      Destroy(&img->gameObject());
      h.Step();
    }
  }
}

TEST_F(RenderTest, MasksClipAndTransformsRotateAndScale) {
  auto* mask = Place("mask", {100, 100, 200, 200});
  mask->AddComponent<RectMask2D>();
  // Reaches past the mask on every side, so without clipping both points checked outside the mask
  // would be red.
  AddImage("clipped", {-100, -100, 1000, 1000}, Color::Hex(0xff0000), mask);

  // 400 × 100 about its centre, turned a quarter: it stands upright.
  Image* bar = AddImage("bar", {0, 0, 400, 100}, Color::Hex(0x00ff00));
  RectTransform& t = bar->transform();
  // With the pivot in the middle, the anchored position is the bar's centre and the turn happens
  // about it. The bar then covers x 650 to 750 and y 1100 to 1500; unturned, it would cover (850,
  // 1300) and miss (700, 1450).
  t.pivot = {0.5f, 0.5f};
  t.anchoredPosition = {700, 1300};
  t.localRotation = 90;
  Image* big = AddImage("big", {0, 0, 100, 100}, Color::Hex(0x0000ff));
  big->transform().pivot = {0.5f, 0.5f};
  big->transform().anchoredPosition = {500, 1700};
  // The half width grows from 50 to 100, so the right edge moves from 550 to 600, between the two
  // points sampled.
  big->transform().localScale = {2, 2, 1};

  OffscreenRenderer r(540, 960);
  const auto& s = Draw(r);
  EXPECT_EQ(At(s, {200, 200}), kRed);
  EXPECT_EQ(At(s, {90, 200}), 0xff000000u) << "left of the mask";
  EXPECT_EQ(At(s, {200, 310}), 0xff000000u) << "above the mask";
  EXPECT_EQ(At(s, {700, 1450}), kGreen) << "rotated bar reaches up";
  EXPECT_EQ(At(s, {850, 1300}), 0xff000000u) << "and no longer sideways";
  EXPECT_EQ(At(s, {590, 1700}), kBlue) << "scaled twice: 100 units from the centre";
  EXPECT_EQ(At(s, {610, 1700}), 0xff000000u);
}

TEST_F(RenderTest, StretchedPictureIsResampledOnceAndForgottenWithItsPicture) {
  Image* img = AddImage("img", {0, 0, 540, 960}, Color::White());
  img->sprite = MakeSprite(MakeTexture(16, 16, kRed, kGreen, kBlue, kWhite));
  OffscreenRenderer r(108, 192);
  // At a tenth of canvas size the 16 × 16 picture is drawn at 54 × 96 px, so it needs resampling;
  // three equal frames must share one copy.
  for (int i = 0; i < 3; ++i) Draw(r);
  EXPECT_EQ(r.compositor().resampledCopies(), 1u);
  // The picture fills rows 96 to 191, so this pixel is 4 rows below its top edge.
  EXPECT_EQ(r.surface().Pixel(2, 100), kRed) << "top-left quadrant of the picture";
  EXPECT_EQ(r.surface().Pixel(52, 190), kWhite) << "bottom-right quadrant";
  // A new picture of the same size in the same place never shows the old pixels; the dead picture's
  // copy goes at once.
  img->sprite = MakeSprite(MakeTexture(16, 16, kBlue));
  EXPECT_EQ(Draw(r).Pixel(2, 100), kBlue);
  // Zero shows two things: the old picture's copy has gone, and the new picture's first draw has
  // not stored one yet. The second draw at the same size does.
  EXPECT_EQ(r.compositor().resampledCopies(), 0u);
  Draw(r);
  EXPECT_EQ(r.compositor().resampledCopies(), 1u) << "kept once drawn again at that size";
  // A size that changes every frame is resampled for each frame and not kept.
  for (int i = 1; i <= 10; ++i) {
    // The width on the surface goes from 55 to 64 px, a new size for every draw.
    img->transform().sizeDelta = {540.f + 10 * i, 960};
    EXPECT_EQ(Draw(r).Pixel(2, 100), kBlue);
  }
  EXPECT_EQ(r.compositor().resampledCopies(), 1u);
}

// Covered tiles draw the same few tinted pictures by the hundred: the tinted copy is kept, and a new
// tint never shows the old one.
TEST_F(RenderTest, TintedPictureIsKeptPerTintAndNeverShowsAStaleOne) {
  Image* img = AddImage("img", {0, 0, 540, 960}, {0.5f, 0.5f, 0.5f, 1});
  // No resizing is needed here, so a copy kept for this picture is kept for its tint.
  img->sprite = MakeSprite(MakeTexture(54, 96, kWhite));  // its own size on a 108 × 192 surface
  Image* half = AddImage("half", {540, 0, 540, 960}, {0, 1, 0, 0.5f});
  half->sprite = MakeSprite(MakeTexture(16, 16, kWhite));
  OffscreenRenderer r(108, 192);
  for (int i = 0; i < 3; ++i) Draw(r);
  // One copy for each of the two images, although three frames were drawn.
  EXPECT_EQ(r.compositor().resampledCopies(), 2u);
  uint32_t p = r.surface().Pixel(20, 150);
  // 0.5 × 255 = 127.5, which may round either way.
  EXPECT_NEAR(R(p), 0x80, 1);
  EXPECT_NEAR(G(p), 0x80, 1);
  EXPECT_NEAR(B(p), 0x80, 1);
  p = r.surface().Pixel(80, 150);
  EXPECT_NEAR(R(p), 0, 1) << "half a green over black";
  EXPECT_NEAR(G(p), 0x80, 1);
  img->color = {1, 0, 0, 1};
  // Read after the first draw with the new tint, so a copy still keyed to the grey one would show
  // at once.
  EXPECT_EQ(Draw(r).Pixel(20, 150), kRed);
  img->color = Color::White();
  EXPECT_EQ(Draw(r).Pixel(20, 150), kWhite);
  // A tint that changes every frame is made for each frame and not kept.
  for (int i = 1; i <= 10; ++i) {
    img->color = {1, 1 - i * 0.05f, 1, 1};
    EXPECT_NEAR(G(Draw(r).Pixel(20, 150)), std::lround((1 - i * 0.05f) * 255), 1);
  }
  // An upper bound: ten passing tints must not pile up beyond one copy per image.
  EXPECT_LE(r.compositor().resampledCopies(), 2u);
}

TEST_F(RenderTest, RawImageShowsItsUvRect) {
  // Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
  auto* raw = Place("raw", {0, 0, 1080, 1920})->AddComponent<RawImage>();
  raw->texture = MakeTexture(16, 16, kRed, kGreen, kBlue, kWhite);
  raw->uvRect = {0.5f, 0.5f, 0.5f, 0.5f};  // the top-right quarter, bottom-up
  OffscreenRenderer r(108, 192);
  const auto& s = Draw(r);
  EXPECT_EQ(s.Pixel(54, 96), kGreen);
  // The chosen quarter fills the whole rect; with the full texture this corner would be red.
  EXPECT_EQ(s.Pixel(5, 5), kGreen);
}

// Where the text's ink is, as a bounding box in surface pixels.
struct Ink {
  // The starting values are an inverted, empty box, so a surface without ink leaves maxX at -1,
  // which the caller tests before using the rest.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  uint32_t sample = 0;
};
// Everything that is not opaque black counts as ink, so the text must be the only thing drawn.
Ink FindInk(const SoftwareSurface& s) {
  Ink ink;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (uint32_t p = s.Pixel(x, y); p != 0xff000000u) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        // Keeps the pixel with the most red, which for red text is the most fully covered one
        // rather than a faint edge. Without any red, sample stays 0.
        if (R(p) > R(ink.sample)) ink.sample = p;
      }
  return ink;
}

TEST_F(RenderTest, TextIsDrawnInItsColourWhereItsAlignmentPutsIt) {
  Text* t = AddText("label", {0, 0, 1080, 400}, "سطح ۱۲ تمام شد", 60, TextAnchor::UpperLeft);
  t->color = Color::Hex(0xff0000);
  OffscreenRenderer r(270, 480);  // a quarter: the box is 270 × 100 px at the bottom
  Ink left = FindInk(Draw(r));
  ASSERT_GE(left.maxX, 0) << "no ink";
  EXPECT_EQ(G(left.sample), 0);
  EXPECT_GT(R(left.sample), 200);
  // The label reads right to left, yet UpperLeft still puts its ink at the left side of the box.
  EXPECT_LT(left.minX, 20);
  EXPECT_GE(left.minY, 480 - 100) << "inside the box";
  EXPECT_LT(left.maxY, 480 - 100 + 40) << "upper alignment";

  t->alignment = TextAnchor::LowerRight;
  Ink right = FindInk(Draw(r));
  EXPECT_GT(right.maxX, 250);
  EXPECT_GT(right.minX, left.minX + 50);
  EXPECT_GT(right.maxY, 480 - 30) << "lower alignment";
  // The box is taken by value at each draw, so the two widths can be compared after the surface
  // has been redrawn.
  EXPECT_NEAR(right.maxX - right.minX, left.maxX - left.minX, 2) << "same label, moved";
}

TEST_F(RenderTest, StaticLabelIsRasterisedOnceAndTextChangesRedrawIt) {
  platform::FontLibrary fonts;
  // A renderer of its own starts the count at this label alone; it is declared before the
  // OffscreenRenderer that is given it.
  platform::TextRenderer text(fonts);
  Text* t = AddText("label", {0, 0, 1080, 400}, "امتیاز ۱۰", 60);
  OffscreenRenderer r(270, 480, text);
  for (int i = 0; i < 5; ++i) Draw(r);
  EXPECT_EQ(text.rasterisations(), 1u);
  t->color = Color::Hex(0x00ff00);  // colour and fade reuse the coverage
  Draw(r);
  EXPECT_EQ(text.rasterisations(), 1u);
  t->text = "امتیاز ۱۱";
  Draw(r);
  EXPECT_EQ(text.rasterisations(), 2u);
}

TEST_F(RenderTest, BestFitShrinksTextIntoItsBox) {
  platform::FontLibrary fonts;
  platform::TextRenderer text(fonts);
  platform::TextRequest req;
  req.text = "این متن بلند باید در جعبه جا شود";
  req.bestFit = true;
  req.minSize = 10;
  req.maxSize = 120;
  // Without wrapping, a smaller font is the only way to bring the line within 400 units.
  req.wrap = false;
  req.box = {400, 200};
  const auto& fitted = text.Layout(req);
  EXPECT_LT(fitted.fontSize, 120);
  EXPECT_GE(fitted.fontSize, 10);
  EXPECT_LE(fitted.Width(), 400.f);
  req.box = {4000, 2000};
  EXPECT_EQ(text.Layout(req).fontSize, 120) << "room to spare: the largest size";
  req.box = {5, 5};
  // Even size 10 cannot fit this text into 5 × 5, so the lower limit wins over the box.
  EXPECT_EQ(text.Layout(req).fontSize, 10) << "never below the smallest size";
}

TEST_F(RenderTest, GpuPathDrawsTheSameFrameAsTheSoftwarePath) {
  AddImage("bg", {0, 0, 1080, 1920}, Color::Hex(0x204060));
  Image* tile = AddImage("tile", {200, 1200, 300, 300}, Color::White());
  tile->sprite = MakeSprite(MakeTexture(32, 32, kRed, kGreen, kBlue, kWhite));
  Image* rotated = AddImage("rotated", {0, 0, 400, 150}, Color{1, 1, 0, 0.7f});
  rotated->transform().pivot = {0.5f, 0.5f};
  rotated->transform().anchoredPosition = {700, 700};
  rotated->transform().localRotation = 30;
  Image* pie = AddImage("pie", {100, 200, 400, 400}, Color::Hex(0xff00ff));
  pie->type = ImageType::Filled;
  pie->fillAmount = 0.6f;
  AddText("label", {0, 1500, 1080, 300}, "سطح ۱۲", 120)->color = Color::Hex(0xffffff);

  OffscreenRenderer soft(216, 384);
  const auto& expected = Draw(soft);

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 216, 384, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  // SDL's software renderer draws into the surface above, so the SDL path can be read back without
  // a window or a graphics card.
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    // The inner scope ends the compositor's life before the SDL renderer it draws with is
    // destroyed.
    platform::SdlCompositor gpu(renderer);
    gpu.Render(platform::BuildDrawList(CollectDrawOrder(h.world()), platform::Viewport::Fit(216, 384),
                                       platform::TextRenderer::Shared()));
    // SDL may hold drawing commands back; presenting carries them out before the pixels are read.
    SDL_RenderPresent(renderer);
    // The flat background, bar and pie need no texture.
    EXPECT_EQ(gpu.uploadedTextures(), 2u) << "the tile picture and the label";
  }
  double total = 0;
  int far = 0;
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 216; ++x) {
      uint32_t a = expected.Pixel(x, y);
      // The pitch is in bytes and may include padding, so a row is stepped by pitch / 4 pixels
      // rather than 216.
      uint32_t b = static_cast<uint32_t*>(target->pixels)[y * (target->pitch / 4) + x];
      // Adds the three channel differences, so a pixel's d runs from 0 to 765.
      int d = std::abs(R(a) - R(b)) + std::abs(G(a) - G(b)) + std::abs(B(a) - B(b));
      total += d;
      if (d > 90) ++far;
    }
  // Edges differ by a pixel here and there (different rasterisers); the picture must not.
  EXPECT_LT(total / (216 * 384), 4.0);
  // At most about 1658 of the 82944 pixels, 2%, may differ strongly; the mean above catches a
  // slight shift over the whole picture.
  EXPECT_LT(far, 216 * 384 / 50);
  // The renderer draws into target, so it goes first.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
