/*
 * Checks how the pointer finds its target and which events follow from that. The hit tests ask
 * directly what lies under a point; the button tests count clicks; the remaining ones compare the
 * event names that recorded objects write to the fixture's log. Injected input waits for the next
 * h.Step(), and several inputs queued before one step are handled in order within it. Tests that
 * run a table of cases in one world undo each case and step a frame before the next one starts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;
using namespace uitest;
namespace tk = engine::testkit;

namespace {

using Strings = std::vector<std::string>;

TEST_F(UiTest, TopmostGraphicIsHitFirst) {
  struct Case {
    const char* label;
    int orderA, orderB;  // sorting orders of canvases A (made first) and B
    const char* expected;
  };
  const Case cases[] = {
      {"equal orders: the later canvas is on top", 0, 0, "b"},
      {"higher order beats hierarchy", 5, 0, "a"},
      {"lower order loses despite coming later", 0, -1, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* a = MakeCanvas("A", c.orderA);
    auto* b = MakeCanvas("B", c.orderB);
    MakeImage("a", a, {100, 100, 200, 200});
    MakeImage("b", b, {100, 100, 200, 200});
    // Both images cover the same square, so only the order of the canvases decides the hit.
    GameObject* top = TopHit({150, 150});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, c.expected);
    // Removes both canvases and steps a frame, so that the next case cannot hit anything left over
    // from this one.
    Destroy(a);
    Destroy(b);
    h.Step();
  }
}

TEST_F(UiTest, LaterSiblingAndChildrenAreAboveEarlierOnes) {
  auto* canvas = MakeCanvas("Canvas");
  auto* first = MakeImage("first", canvas, {0, 0, 400, 400});
  MakeImage("second", canvas, {0, 0, 400, 400});
  MakeImage("child", first, {0, 0, 100, 100});
  auto hits = EventSystem::current()->RaycastAll({50, 50});
  Strings names;
  for (auto& r : hits) names.push_back(r.gameObject->name);
  // Hits run from the top down, the reverse of drawing. The child lies above its parent but below
  // second, because the whole subtree of first is drawn before second.
  EXPECT_EQ(names, (Strings{"second", "child", "first"}));
  EXPECT_EQ(hits[0].index, 0);
}

TEST_F(UiTest, WhatCanBeHit) {
  struct Case {
    const char* label;
    // Changes one thing about the scene before the hit test. The top image covers the bottom one
    // completely, so "bottom" means that only the top one was passed over, and nullptr that the
    // whole canvas was. The lambdas capture nothing, which is what lets them convert to a plain
    // function pointer.
    void (*setup)(GameObject* canvas, GameObject* top);
    const char* expected;  // nullptr: nothing
  };
  const Case cases[] = {
      {"plain", [](GameObject*, GameObject*) {}, "top"},
      {"group that lets rays through",
       [](GameObject*, GameObject* top) { top->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       "bottom"},
      {"raycastTarget off",
       [](GameObject*, GameObject* top) { top->GetComponent<Image>()->raycastTarget = false; }, "bottom"},
      {"disabled graphic",
       [](GameObject*, GameObject* top) { top->GetComponent<Image>()->SetEnabled(false); }, "bottom"},
      {"inactive object", [](GameObject*, GameObject* top) { top->SetActive(false); }, "bottom"},
      {"no raycaster on the canvas",
       [](GameObject* canvas, GameObject*) { canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false); },
       nullptr},
      {"canvas disabled",
       [](GameObject* canvas, GameObject*) { canvas->GetComponent<Canvas>()->SetEnabled(false); }, nullptr},
      {"group above with blocksRaycasts off; a child group cannot turn it back on",
       [](GameObject* canvas, GameObject* top) {
         // This group covers the bottom image as well, so the ray finds nothing at all.
         canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         top->AddComponent<CanvasGroup>()->blocksRaycasts = true;
       },
       nullptr},
      {"ignoreParentGroups cuts the chain",
       [](GameObject* canvas, GameObject* top) {
         canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // The top image no longer sees the canvas's group and can be hit, while the bottom one is
         // still let through.
         top->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       "top"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* canvas = MakeCanvas("Canvas");
    MakeImage("bottom", canvas, {0, 0, 400, 400});
    auto* top = MakeImage("top", canvas, {0, 0, 400, 400});
    c.setup(canvas, top);
    GameObject* hit = TopHit({200, 200});
    if (c.expected) {
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->name, c.expected);
    } else {
      EXPECT_EQ(hit, nullptr);
    }
    Destroy(canvas);
    h.Step();
  }
}

TEST_F(UiTest, NestedCanvasNeedsItsOwnRaycaster) {
  auto* root = MakeCanvas("Root");
  auto* layer = MakeCanvas("Layer", 0, /*raycaster=*/false, root);
  // Even a canvas that draws within its parent's layer is not covered by the parent's raycaster,
  // so the tile cannot be hit until the layer has its own.
  layer->GetComponent<Canvas>()->overrideSorting = false;
  MakeImage("tile", layer, {0, 0, 100, 100});
  EXPECT_EQ(TopHit({50, 50}), nullptr);
  layer->AddComponent<GraphicRaycaster>();
  ASSERT_NE(TopHit({50, 50}), nullptr);
}

TEST_F(UiTest, HitTestFollowsRotationScaleAndMasks) {
  auto* canvas = MakeCanvas("Canvas");
  // 200 × 20 bar centred at (500, 500), turned to stand upright.
  auto* bar = GameObject::Create("bar", canvas);
  bar->AddComponent<Image>();
  // The position counts from the centre of the 1080 × 1920 canvas, (540, 960), so subtracting that
  // turns a screen point into an offset.
  bar->transform().anchoredPosition = {500 - 540, 500 - 960};
  bar->transform().sizeDelta = {200, 20};
  bar->transform().localRotation = 90;
  // Upright, the bar covers x 490..510 and y 400..600, so a point 80 above its centre hits and one
  // 80 to the right misses.
  EXPECT_EQ(TopHit({500, 580}), bar);
  EXPECT_EQ(TopHit({580, 500}), nullptr);
  bar->transform().localRotation = 0;
  bar->transform().localScale = {0.5f, 1, 1};
  // At half scale the lying bar is 100 wide and covers x 450..550.
  EXPECT_EQ(TopHit({560, 500}), nullptr);
  EXPECT_EQ(TopHit({540, 500}), bar);

  for (bool rectMask : {false, true}) {
    SCOPED_TRACE(rectMask ? "RectMask2D" : "Mask");
    auto* viewport = MakeImage("viewport", canvas, {0, 1000, 300, 300});
    if (rectMask) {
      // Takes the viewport's own image out of the hit test, so with RectMask2D the outcome rests
      // on the item and the mask alone.
      viewport->GetComponent<Image>()->raycastTarget = false;
      viewport->AddComponent<RectMask2D>();
    } else {
      viewport->AddComponent<Mask>()->showMaskGraphic = false;
    }
    auto* item = MakeImage("item", viewport, {0, 0, 300, 600});  // reaches above the viewport
    EXPECT_EQ(TopHit({100, 1100}), item);
    // The item covers y 1000..1600 but the viewport ends at 1300, so this point lies on the item
    // and outside the mask.
    GameObject* above = TopHit({100, 1450});
    EXPECT_EQ(above, nullptr) << "hit " << (above ? above->name : "");
    Destroy(viewport);
    h.Step();
  }
}

TEST_F(UiTest, HiddenMaskGraphicStillCatchesPointer) {
  auto* canvas = MakeCanvas("Canvas");
  auto* viewport = MakeImage("viewport", canvas, {0, 0, 300, 300});
  // Hiding the graphic keeps it from being drawn, not from being hit, so the empty parts of a
  // viewport can still take the pointer.
  viewport->AddComponent<Mask>()->showMaskGraphic = false;
  EXPECT_EQ(TopHit({10, 10}), viewport);
}

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
    auto* go = MakeImage("Button", canvas, {100, 100, 200, 100});
    button = go->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }

 public:
  // Public because the setup lambdas in a test below reach these members through a ButtonTest&,
  // which a derived test class may not do with protected ones.
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  // Counted by the listener added in SetUp. Tests with several cases set it back to 0 themselves.
  int clicks = 0;
};

TEST_F(ButtonTest, PressAndReleaseGivesExactlyOneClickAndRunsEveryListener) {
  int second = 0;
  button->onClick.AddListener([&] { ++second; });
  tk::Tap(h, "Canvas/Button");
  EXPECT_EQ(clicks, 0) << "injected input waits for the next frame";
  h.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 1);
  // Frames without new input must not repeat the click.
  h.Frames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheSameObject) {
  struct Case {
    const char* label;
    Vec2 press, release;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", {150, 150}, {160, 140}, 1},
      {"press, move off, release outside", {150, 150}, {600, 600}, 0},
      {"press outside, release inside", {600, 600}, {150, 150}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    clicks = 0;
    // Press, move and release each get a frame of their own, so the pointer's target is worked out
    // anew at every stage.
    tk::Press(h, c.press);
    h.Step();
    tk::Move(h, c.release);
    h.Step();
    tk::Release(h, c.release);
    h.Step();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ButtonTest, MovingOffAndBackBeforeReleasingStillClicks) {
  tk::Press(h, {150, 150});
  h.Step();
  tk::Move(h, {150, 400});  // further than the drag threshold, but nothing here drags
  h.Step();
  tk::Move(h, {150, 150});
  // What counts is the object under the pointer at the release, not the path taken to get there.
  tk::Release(h, {150, 150});
  h.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableButtonDoesNotClick) {
  struct Case {
    const char* label;
    void (*setup)(ButtonTest& t);
  };
  const Case cases[] = {
      {"button not interactable", [](ButtonTest& t) { t.button->interactable = false; }},
      {"group above not interactable",
       [](ButtonTest& t) { t.canvas->AddComponent<CanvasGroup>()->interactable = false; }},
      {"button component disabled", [](ButtonTest& t) { t.button->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.setup(*this);
    tk::Tap(h, *button);
    h.Step();
    EXPECT_EQ(clicks, 0);
    // Undo for the next case.
    button->interactable = true;
    button->SetEnabled(true);
    // Resets all three settings whichever case has just run. The step after this lets the group go
    // before the button is tapped again.
    for (auto* g : canvas->GetComponents<CanvasGroup>()) Destroy(g);
    h.Step();
    // A click here shows that the zero above came from the case's setting and not from a tap that
    // missed.
    tk::Tap(h, *button);
    h.Step();
    EXPECT_EQ(clicks, 1) << "the button works again";
    clicks = 0;
  }
}

TEST_F(ButtonTest, ClickGoesToTheNearestAncestorWithAHandler) {
  // The icon is hit first, being a child of the button, but it handles no clicks, so the click
  // passes up to the button.
  auto* icon = MakeImage("icon", &button->gameObject(), {0, 0, 50, 50});
  tk::Tap(h, *icon);
  h.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, RemovedListenerIsNotCalledEvenDuringTheSameInvoke) {
  int later = 0;
  int laterId = 0;
  // Captures laterId by reference, because the id only exists once the next line has added that
  // listener. Listeners run in the order they were added, so this one removes the second before
  // its turn comes.
  button->onClick.AddListener([&] { button->onClick.RemoveListener(laterId); });
  laterId = button->onClick.AddListener([&] { ++later; });
  int added = 0;
  // Adds one more listener on each Invoke. The second Invoke therefore runs just the one added by
  // the first, and added ends at 1, not 2.
  button->onClick.AddListener([&] { button->onClick.AddListener([&] { ++added; }); });
  button->onClick.Invoke();
  EXPECT_EQ(later, 0);
  EXPECT_EQ(added, 0) << "a listener added during Invoke waits for the next one";
  button->onClick.Invoke();
  EXPECT_EQ(added, 1);
  button->onClick.RemoveAllListeners();
  // Invoking with no listeners left is allowed and does nothing.
  button->onClick.Invoke();
  EXPECT_EQ(button->onClick.GetListenerCount(), 0);
}

TEST_F(ButtonTest, ThrowingListenerIsLoggedAndInputGoesOn) {
  LogCapture capture;
  button->onClick.RemoveAllListeners();
  // The exception has to be caught and logged within the step; if it escaped, h.Step() would throw
  // and end the test here.
  button->onClick.AddListener([] { throw std::runtime_error("boom"); });
  tk::Tap(h, *button);
  h.Step();
  EXPECT_TRUE(capture.Contains("boom"));
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([this] { ++clicks; });
  tk::Tap(h, *button);
  h.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TapByUnknownPathThrows) {
  EXPECT_THROW(tk::Tap(h, "Nowhere/Button"), std::runtime_error);
}

TEST_F(UiTest, EnterAndExitFollowThePointer) {
  auto* canvas = MakeCanvas("Canvas");
  auto* panel = MakeImage("panel", canvas, {0, 0, 500, 500});
  auto* left = MakeImage("left", panel, {0, 0, 200, 200});
  auto* right = MakeImage("right", panel, {300, 0, 200, 200});
  Record(panel);
  Record(left);
  Record(right);
  tk::Move(h, {100, 100});
  h.Step();
  // Entering reaches the object that was hit first and then its ancestors; leaving, further down,
  // runs in the same direction.
  EXPECT_EQ(log, (Strings{"left.Enter", "panel.Enter"}));
  log.clear();
  tk::Move(h, {400, 100});
  h.Step();
  EXPECT_EQ(log, (Strings{"left.Exit", "right.Enter"})) << "the shared parent stays entered";
  log.clear();
  tk::Move(h, {900, 900});
  h.Step();
  EXPECT_EQ(log, (Strings{"right.Exit", "panel.Exit"}));
  log.clear();
  // The pointer has not moved and neither has the UI, so the frame sends nothing.
  h.Step();
  EXPECT_TRUE(log.empty());
}

TEST_F(UiTest, EnterAndExitFollowTheUiMovingUnderAStillPointer) {
  auto* canvas = MakeCanvas("Canvas");
  auto* a = MakeImage("a", canvas, {0, 0, 200, 200});
  Record(a);
  tk::Move(h, {100, 100});
  h.Step();
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
  // No pointer input is injected from here on. Enter and exit come from repeating the hit test
  // each frame at the pointer's last position.
  a->transform().anchoredPosition = {500, 500};
  h.Step();
  EXPECT_EQ(log, (Strings{"a.Enter", "a.Exit"}));
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
  a->transform().anchoredPosition = {0, 0};
  h.Step();
  EXPECT_EQ(log.back(), "a.Enter");
  // An object switched off gets no more callbacks, not even the exit.
  a->SetActive(false);
  h.Step();
  EXPECT_EQ(log.back(), "a.Enter");
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UiTest, TapSendsEventsInOrder) {
  auto* canvas = MakeCanvas("Canvas");
  Record(MakeImage("a", canvas, {0, 0, 200, 200}));
  tk::Tap(h, {100, 100});
  h.Step();
  EXPECT_EQ(log, (Strings{"a.Enter", "a.Down", "a.Up", "a.Click"}));
  // Pointer 0 is the one the injected taps use. The same data object is read again after the
  // second tap, so it has to live on between taps.
  const PointerEventData* data = EventSystem::current()->GetPointerData(0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->clickCount, 1);
  tk::Tap(h, {100, 100});
  h.Step();
  EXPECT_EQ(data->clickCount, 2) << "second tap within the double-click time";
}

TEST_F(UiTest, DragBeginsAfterTheThresholdAndEventsComeInOrder) {
  auto* canvas = MakeCanvas("Canvas");
  Record(MakeImage("a", canvas, {0, 0, 500, 500}));
  tk::Press(h, {100, 100});
  h.Step();
  tk::Move(h, {105, 105});  // about 7 units: under the threshold
  h.Step();
  EXPECT_EQ(log, (Strings{"a.Enter", "a.Down"}));
  tk::Move(h, {100, 111});  // 11 units from the press
  h.Step();
  tk::Move(h, {100, 200});
  h.Step();
  tk::Release(h, {100, 200});
  h.Step();
  // The move that crosses the threshold sends both BeginDrag and a first Drag, and the move to
  // (100, 200) sends the second. Up comes before EndDrag.
  EXPECT_EQ(log, (Strings{"a.Enter", "a.Down", "a.BeginDrag", "a.Drag", "a.Drag", "a.Up", "a.EndDrag"}))
      << "a dragging pointer's release gives no click";
}

TEST_F(UiTest, DragOfAnAncestorTakesThePressFromTheChild) {
  auto* canvas = MakeCanvas("Canvas");
  auto* list = MakeImage("list", canvas, {0, 0, 500, 500});
  auto* row = MakeImage("row", list, {0, 0, 500, 100});
  // The list drags; the row only clicks.
  class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
   public:
    // Has to be set right after AddComponent, since the handlers use it without checking for null.
    // It points at the fixture's log.
    std::vector<std::string>* log;
    void OnBeginDrag(PointerEventData&) override { log->push_back("list.BeginDrag"); }
    // Writes nothing, so the expected log does not depend on how many moves the drag makes.
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override { log->push_back("list.EndDrag"); }
  };
  list->AddComponent<Dragger>()->log = &log;
  auto* button = row->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // Starts on the row, which has no drag handlers, so the drag goes to the list, the nearest
  // ancestor that does.
  tk::Drag(h, {50, 50}, {50, 300}, 5);
  h.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log, (Strings{"list.BeginDrag", "list.EndDrag"}));
}

TEST_F(UiTest, HandlersMayDestroyTheirObject) {
  auto* canvas = MakeCanvas("Canvas");
  auto* go = MakeImage("a", canvas, {0, 0, 200, 200});
  auto* button = go->AddComponent<Button>();
  // Captures the pointer by value, so the handler does not depend on the local variable.
  button->onClick.AddListener([go] { Destroy(go); });
  tk::Tap(h, {100, 100});
  // Both taps are queued for one frame. The first click destroys the object, so the second tap is
  // handled when its target has already been given up.
  tk::Tap(h, {100, 100});
  h.Step();
  EXPECT_EQ(h.Find("Canvas/a"), nullptr);
  // One more frame, after which the pointer must not still count as being over the destroyed
  // object.
  h.Step();
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

}  // namespace
