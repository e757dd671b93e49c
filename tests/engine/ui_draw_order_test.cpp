/*
 * Builds small canvas trees and checks what CollectDrawOrder makes of them: which graphics are
 * listed, in what order from back to front, and with which sorting order, alpha and clip
 * rectangle. Most tests collect once after the tree is complete, then compare the list of names or
 * look up single items by name. The text measuring test at the end stands apart, with its own
 * harness and a measurer that is shared by all texts.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/draw_order.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/text.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;
using namespace uitest;

namespace {

using Strings = std::vector<std::string>;

Strings Names(const std::vector<DrawItem>& items) {
  Strings out;
  for (auto& i : items) out.push_back(i.graphic->name());
  return out;
}

// Returns a reference into items, so the vector has to outlive it. A name that is not listed
// throws and so fails the test with that name; if a name occurs twice, the first one drawn is
// returned.
const DrawItem& ItemOf(const std::vector<DrawItem>& items, const std::string& name) {
  for (auto& i : items)
    if (i.graphic->name() == name) return i;
  throw std::runtime_error("not drawn: " + name);
}

TEST_F(UiTest, DrawOrderSortsCanvasesThenFollowsTheHierarchy) {
  auto* back = MakeCanvas("Back", -1);
  auto* main = MakeCanvas("Main", 0);
  auto* also = MakeCanvas("Also", 0);  // same order as Main: after it, as in the hierarchy
  auto* popup = MakeCanvas("Popup", 0, true, main);
  popup->GetComponent<Canvas>()->sortingOrder = 10;
  // The 99 is there to be ignored: with overrideSorting off, the canvas reports Main's order, 0.
  auto* inherit = MakeCanvas("Inherit", 99, true, main);
  inherit->GetComponent<Canvas>()->overrideSorting = false;  // draws within Main's layer
  // Inherit comes before panel among Main's children, so it draws before it.

  MakeImage("b", back, {});
  auto* panel = MakeImage("panel", main, {});
  MakeImage("panelChild", panel, {});
  MakeImage("panelSibling", main, {});
  MakeImage("popup", popup, {});
  MakeImage("inherit", inherit, {});
  MakeImage("also", also, {});
  GameObject::Create("outsideAnyCanvas")->AddComponent<Image>();

  auto items = CollectDrawOrder(h.world());
  // The layers come out as -1, 0 and 10. Within Main, a child follows its parent and comes before
  // the parent's next sibling. The image that has no canvas above it is not listed at all.
  EXPECT_EQ(Names(items), (Strings{"b", "inherit", "panel", "panelChild", "panelSibling", "also", "popup"}));
  EXPECT_EQ(ItemOf(items, "popup").sortingOrder, 10);
  EXPECT_EQ(ItemOf(items, "inherit").sortingOrder, 0);
  EXPECT_EQ(inherit->GetComponent<Canvas>()->renderOrder(), 0);
}

TEST_F(UiTest, DrawOrderSkipsWhatIsOff) {
  auto* canvas = MakeCanvas("Canvas");
  MakeImage("inactive", canvas, {})->SetActive(false);
  MakeImage("disabled", canvas, {})->GetComponent<Image>()->SetEnabled(false);
  auto* off = MakeCanvas("OffCanvas", 0, true, canvas);
  off->GetComponent<Canvas>()->SetEnabled(false);
  MakeImage("underDisabledCanvas", off, {});
  auto* hiddenMask = MakeImage("hiddenMask", canvas, {});
  // Hiding the mask's graphic drops that one image from the list, while the mask's children are
  // still drawn.
  hiddenMask->AddComponent<Mask>()->showMaskGraphic = false;
  MakeImage("inMask", hiddenMask, {});
  auto* shownMask = MakeImage("shownMask", canvas, {});
  shownMask->AddComponent<Mask>();
  auto* transparent = MakeImage("transparent", canvas, {});
  transparent->AddComponent<CanvasGroup>()->alpha = 0;  // still listed: the renderer skips it cheaply
  EXPECT_EQ(Names(CollectDrawOrder(h.world())), (Strings{"inMask", "shownMask", "transparent"}));
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheTree) {
  auto* canvas = MakeCanvas("Canvas");
  canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* panel = MakeImage("panel", canvas, {});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeImage("child", panel, {});
  auto* ignoring = MakeImage("ignoring", panel, {});
  auto* g = ignoring->AddComponent<CanvasGroup>();
  g->alpha = 0.8f;
  g->ignoreParentGroups = true;
  auto* disabled = MakeImage("disabledGroup", canvas, {});
  auto* d = disabled->AddComponent<CanvasGroup>();
  d->alpha = 0;
  d->SetEnabled(false);
  auto* nested = MakeCanvas("Nested", 3, true, panel);  // groups reach into nested canvases
  MakeImage("nested", nested, {});

  auto items = CollectDrawOrder(h.world());
  // The canvas gives 0.5 and the panel's own group another 0.5, so 0.25. The child has no group
  // and takes the same value. The ignoring group starts afresh at its own 0.8, and the disabled
  // group's 0 does not count, which leaves the canvas's 0.5.
  EXPECT_FLOAT_EQ(ItemOf(items, "panel").alpha, 0.25f);
  EXPECT_FLOAT_EQ(ItemOf(items, "child").alpha, 0.25f);
  EXPECT_FLOAT_EQ(ItemOf(items, "ignoring").alpha, 0.8f);
  EXPECT_FLOAT_EQ(ItemOf(items, "disabledGroup").alpha, 0.5f);
  EXPECT_FLOAT_EQ(ItemOf(items, "nested").alpha, 0.25f);
  EXPECT_FLOAT_EQ(GroupAlpha(*panel->children()[0]), 0.25f);
}

TEST_F(UiTest, MasksClipTheirDescendantsToTheIntersection) {
  auto* canvas = MakeCanvas("Canvas");
  auto* outer = MakeImage("outer", canvas, {0, 0, 500, 500});
  outer->AddComponent<Mask>();
  auto* inner = GameObject::Create("inner", outer);
  Place(inner, {300, 300, 400, 400});  // sticks out of the outer mask
  inner->AddComponent<RectMask2D>();
  MakeImage("deep", inner, {0, 0, 50, 50});
  MakeImage("free", canvas, {0, 0, 50, 50});
  // Unlike group alpha, which passes into nested canvases, clipping stops at a canvas that has its
  // own sorting.
  auto* popup = MakeCanvas("Popup", 1, true, inner);
  MakeImage("popup", popup, {});

  auto items = CollectDrawOrder(h.world());
  EXPECT_FALSE(ItemOf(items, "outer").clipped) << "a mask does not clip its own graphic";
  EXPECT_FALSE(ItemOf(items, "free").clipped);
  const DrawItem& deep = ItemOf(items, "deep");
  ASSERT_TRUE(deep.clipped);
  // The outer mask covers 0..500 on both axes and the inner one 300..700, so what they share is
  // 300..500, a square of 200 at (300, 300).
  EXPECT_EQ(deep.clip, (Rect{300, 300, 200, 200}));
  EXPECT_FALSE(ItemOf(items, "popup").clipped) << "a canvas with its own sorting is not clipped from above";
}

TEST_F(UiTest, RootCanvasCoversTheReferenceScreen) {
  auto* canvas = MakeCanvas("Canvas");
  canvas->transform().sizeDelta = {10, 10};  // whatever was there, the frame puts it back
  auto* full = MakeImage("full", canvas, {});
  full->transform().Stretch();
  // Called for its effect on layout; the list itself is not needed. The stretched child then
  // follows the canvas to its full size.
  CollectDrawOrder(h.world());
  EXPECT_EQ(canvas->transform().WorldRect(), (Rect{0, 0, 1080, 1920}));
  EXPECT_EQ(full->transform().WorldRect(), (Rect{0, 0, 1080, 1920}));
}

TEST(TextMeasure, RendererMeasurerIsUsedWhenInstalled) {
  testkit::Harness h;
  auto* go = GameObject::Create("label");
  auto* text = go->AddComponent<Text>();
  text->text = "سلام";
  // Returns its own inputs as the size, so the result shows that the font size, 40, and the width
  // limit, 300, both arrive.
  Text::SetMeasurer([](const Text& t, float maxWidth) {
    return Vec2{static_cast<float>(t.fontSize), maxWidth};
  });
  EXPECT_EQ(text->Measure(300), (Vec2{40, 300}));
  // The measurer is static and would stay in place for later tests. Null brings back the built-in
  // estimate.
  Text::SetMeasurer(nullptr);
  Vec2 estimate = text->Measure(1e9f);
  // Each of these letters takes two bytes in UTF-8, so counting bytes would give 8 * 20 = 160. The
  // huge width limit keeps the text on one line, 40 high.
  EXPECT_FLOAT_EQ(estimate.x, 4 * 20) << "four letters, counted by code point, not by byte";
  EXPECT_FLOAT_EQ(estimate.y, 40);
}

}  // namespace
