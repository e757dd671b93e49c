/*
 * Checks where the layout components put their children, by comparing world rects with positions
 * worked out by hand. Each test builds a container under the canvas made in SetUp, fills it with
 * children of known preferred size, and runs layout in one of three ways: a forced rebuild, a
 * forced canvas update, or an ordinary frame. World y grows upwards, so rows that fill from the
 * top have falling y values. The last test checks order within a frame: a tap has to meet the
 * children where layout has moved them.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/grid_layout_group.h"
#include "platform/engine/ui/horizontal_layout_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/vertical_layout_group.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;
using namespace uitest;
namespace tk = engine::testkit;

namespace {

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
  }
  // `count` children of `parent`, each with a preferred width and height.
  std::vector<GameObject*> Children(GameObject* parent, int count, Vec2 preferred = {100, 30}) {
    std::vector<GameObject*> out;
    for (int i = 0; i < count; ++i) {
      // The 50 × 50 start size differs from the preferred size on purpose: it shows which of the
      // two a group used. Every child starts at the parent's corner, so only layout can spread
      // them out.
      auto* go = MakeImage("c" + std::to_string(i), parent, {0, 0, 50, 50});
      auto* e = go->AddComponent<LayoutElement>();
      e->preferredWidth = preferred.x;
      e->preferredHeight = preferred.y;
      out.push_back(go);
    }
    return out;
  }
  static Rect WorldOf(GameObject* go) { return go->transform().WorldRect(); }
  GameObject* canvas = nullptr;
};

TEST_F(LayoutTest, HorizontalRowPlacesChildrenLeftToRight) {
  struct Case {
    const char* label;
    TextAnchor alignment;
    bool controlWidth, expandWidth;
    float xs[3], width;
  };
  // The row is 600 wide with 10 of padding, leaving 580. Three children of 100 and two gaps of 20
  // take 340; centring splits the spare 240, so the first starts at 10 + 120 = 130. Expanding
  // shares 580 - 40 = 540 as 180 each, a step of 200. With width control off the children keep
  // their 50, a step of 70.
  const Case cases[] = {
      {"preferred widths from the left", TextAnchor::UpperLeft, true, false, {10, 130, 250}, 100},
      {"centred row", TextAnchor::MiddleCenter, true, false, {130, 250, 370}, 100},
      {"expanded to share the spare room", TextAnchor::UpperLeft, true, true, {10, 210, 410}, 180},
      {"sizes left alone", TextAnchor::UpperLeft, false, false, {10, 80, 150}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* row = MakeImage("row", canvas, {0, 0, 600, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 10, 10};
    group->spacing = 20;
    group->childAlignment = c.alignment;
    group->childControlWidth = c.controlWidth;
    group->childForceExpandWidth = c.expandWidth;
    auto kids = Children(row, 3);
    // Neither of the next two children may take a slot: one counted by mistake would shift the
    // centred row and narrow the expanded one.
    auto* hidden = MakeImage("hidden", row, {0, 0, 50, 50});
    hidden->SetActive(false);
    auto* floating = MakeImage("floating", row, {500, 0, 50, 50});
    floating->AddComponent<LayoutElement>()->ignoreLayout = true;

    LayoutRebuilder::ForceRebuildLayoutImmediate(&row->transform());
    for (int i = 0; i < 3; ++i) {
      Rect r = WorldOf(kids[i]);
      EXPECT_FLOAT_EQ(r.x, c.xs[i]) << "child " << i;
      EXPECT_FLOAT_EQ(r.width, c.width) << "child " << i;
      // Height controlled and expanded by default: the row's height inside the padding.
      EXPECT_FLOAT_EQ(r.y, 10);
      EXPECT_FLOAT_EQ(r.height, 80);
    }
    // An ignored child keeps the rect it was made with, in every case.
    EXPECT_EQ(WorldOf(floating), (Rect{500, 0, 50, 50}));
    Destroy(row);
    // Steps a frame after the destroy so that the next case starts with this row gone from the
    // canvas.
    h.Step();
  }
}

TEST_F(LayoutTest, RowShortOfRoomShrinksChildrenTowardsTheirMinimum) {
  auto* row = MakeImage("row", canvas, {0, 0, 150, 100});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  auto kids = Children(row, 2);
  // The minimum is what lets the group settle between two sizes: each child gets 50 + (100 - 50) ×
  // (150 - 100) / (200 - 100) = 75.
  for (auto* k : kids) k->GetComponent<LayoutElement>()->minWidth = 50;
  LayoutRebuilder::ForceRebuildLayoutImmediate(&row->transform());
  // Preferred 200 in all, minimum 100, room 150: halfway.
  EXPECT_EQ(WorldOf(kids[0]).width, 75);
  // No padding or spacing is set, so the second child begins exactly where the first one ends.
  EXPECT_EQ(WorldOf(kids[1]).x, 75);
}

TEST_F(LayoutTest, GridFillsCellsFromTheStartCorner) {
  struct Case {
    const char* label;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Constraint constraint;
    int count;
    TextAnchor alignment;
    Vec2 first, fourth, fifth;  // world bottom-left corners of children 0, 3 and 4
  };
  using C = GridLayoutGroup::Corner;
  using K = GridLayoutGroup::Constraint;
  // Three cells and two gaps take 320 of the 400 width; a fourth would need 430. From the top,
  // rows have their bottoms at 300, 190 and 80. The start corner changes the filling order inside
  // the block of cells, not the block's place: from the upper right the first cell is at x 220,
  // not 300. Centred, the 210 × 320 block leaves margins of 95 and 40, so the first cell sits at
  // 40 + 2 × 110 = 260.
  const Case cases[] = {
      {"three fit across",
       C::UpperLeft,
       K::Flexible,
       0,
       TextAnchor::UpperLeft,
       {0, 300},
       {0, 190},
       {110, 190}},
      {"from the upper right",
       C::UpperRight,
       K::Flexible,
       0,
       TextAnchor::UpperLeft,
       {220, 300},
       {220, 190},
       {110, 190}},
      {"from the lower left",
       C::LowerLeft,
       K::Flexible,
       0,
       TextAnchor::UpperLeft,
       {0, 190},
       {0, 300},
       {110, 300}},
      {"two fixed columns",
       C::UpperLeft,
       K::FixedColumnCount,
       2,
       TextAnchor::UpperLeft,
       {0, 300},
       {110, 190},
       {0, 80}},
      {"two columns centred",
       C::UpperLeft,
       K::FixedColumnCount,
       2,
       TextAnchor::MiddleCenter,
       {95, 260},
       {205, 150},
       {95, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* grid = MakeImage("grid", canvas, {0, 0, 400, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    g->startCorner = c.corner;
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->childAlignment = c.alignment;
    auto kids = Children(grid, 5);
    h.Step();  // the frame lays out by itself
    EXPECT_EQ(WorldOf(kids[0]).min(), c.first);
    EXPECT_EQ(WorldOf(kids[3]).min(), c.fourth);
    EXPECT_EQ(WorldOf(kids[4]).min(), c.fifth);
    // The grid uses its cell size and disregards the children's preferred 100 × 30.
    EXPECT_EQ(WorldOf(kids[4]).size(), (Vec2{100, 100}));
    Destroy(grid);
    h.Step();
  }
}

TEST_F(LayoutTest, FittedVerticalListGrowsWithItsRows) {
  auto* content = GameObject::Create("content", canvas);
  RectTransform& t = content->transform();
  t.anchorMin = t.anchorMax = t.pivot = {0, 1};  // hangs from the top-left corner
  // Starts with no height, so all of the final height comes from the fitter.
  t.sizeDelta = {400, 0};
  auto* list = content->AddComponent<VerticalLayoutGroup>();
  list->padding = {0, 0, 5, 5};
  list->spacing = 10;
  list->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto rows = Children(content, 3, {100, 50});
  auto* label = GameObject::Create("label", content);
  auto* text = label->AddComponent<Text>();
  text->text = "a label";
  text->fontSize = 20;
  // A fixed measurer makes the label's height 2 × 20 = 40 whatever fonts are present. It is set
  // for the whole Text class, so it is cleared again right after the update to keep it out of
  // later tests.
  Text::SetMeasurer([](const Text& t, float) { return Vec2{70, t.fontSize * 2.f}; });
  Canvas::ForceUpdateCanvases();
  Text::SetMeasurer(nullptr);
  // 5 + 3 × 50 + 3 × 10 + 40 + 5
  EXPECT_FLOAT_EQ(t.size().y, 230);
  EXPECT_EQ(WorldOf(rows[0]), (Rect{0, 1920 - 55, 400, 50}));
  // The canvas top is at y 1920 and the list hangs from it. The first row's bottom lies 5 + 50 =
  // 55 below; the label's lies 230 - 5 = 225 below, above the bottom padding. Both are stretched
  // from their preferred width to the list's 400.
  EXPECT_EQ(WorldOf(label), (Rect{0, 1920 - 225, 400, 40}));
}

TEST_F(LayoutTest, LayoutIsAppliedBeforeTheFramesRaycasts) {
  auto* row = MakeImage("row", canvas, {0, 0, 1080, 200});
  // The row also covers the tapped point, so its own image is taken out of raycasts and only a
  // child can receive the tap.
  row->GetComponent<Image>()->raycastTarget = false;
  row->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
  auto kids = Children(row, 2, {300, 200});
  int clicks = 0;
  kids[1]->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // Laid out, the second child spans x 300 to 600 and the tap lands in its middle. At its original
  // 0 to 50 the tap would miss it.
  tk::Tap(h, {450, 100});  // where the layout puts the second child, not where it was made
  h.Step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
