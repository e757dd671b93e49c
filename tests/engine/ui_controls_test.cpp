/*
 * Drives the toggle, slider and scroll controls with injected pointer input and checks the values,
 * geometry and callbacks that come out. A common fixture puts one canvas into the harness world;
 * the slider and scroll fixtures build on it, each adding one control in SetUp. Taps, presses and
 * moves only take effect in the next h.Step(), so a test steps before it reads their result, while
 * values set directly on a control are checked at once.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/toggle_group.h"
#include "tests/engine/ui_fixture.h"

using namespace engine;
using namespace uitest;
namespace tk = engine::testkit;

namespace {

class ControlsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
  }
  // The state is set without a callback before the toggle joins its group, so the group meets it
  // with its final starting value. The check mark is a child image, and its enabled flag is what
  // shows the state. A null group leaves the toggle on its own.
  Toggle* MakeToggle(const std::string& name, Rect r, ToggleGroup* group = nullptr, bool on = false) {
    auto* go = MakeImage(name, canvas, r);
    auto* check = MakeImage("check", go, {0, 0, 10, 10});
    auto* t = go->AddComponent<Toggle>();
    t->graphic = check->GetComponent<Image>();
    t->SetIsOnWithoutNotify(on);
    t->SetGroup(group);
    return t;
  }
  GameObject* canvas = nullptr;
};

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
  auto* t = MakeToggle("t", {0, 0, 100, 100});
  std::vector<bool> changes;
  t->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  EXPECT_FALSE(t->graphic->enabled());
  tk::Tap(h, *t);
  h.Step();
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(t->graphic->enabled());
  tk::Tap(h, *t);
  h.Step();
  // The second tap left the toggle off. Turning it on silently means SetIsOn(true) finds nothing
  // to change, so the two taps alone account for {true, false}.
  t->SetIsOnWithoutNotify(true);
  t->SetIsOn(true);  // no change, no callback
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  // The group sits on the canvas, not on the toggle, so this also shows that the setting reaches
  // down from an ancestor.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  tk::Tap(h, *t);
  h.Step();
  EXPECT_TRUE(t->isOn()) << "a group that is not interactable stops the toggle";
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
  auto* groupGo = GameObject::Create("group", canvas);
  auto* group = groupGo->AddComponent<ToggleGroup>();
  auto* a = MakeToggle("a", {0, 0, 100, 100}, group);
  auto* b = MakeToggle("b", {200, 0, 100, 100}, group);
  std::vector<std::string> changes;
  a->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("a=") + (on ? "on" : "off")); });
  b->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("b=") + (on ? "on" : "off")); });
  h.Step();
  EXPECT_TRUE(a->isOn()) << "a group that may not be all off starts with its first toggle on";
  // Drops whatever the group's first selection reported, so that the list checked below holds only
  // the callbacks of the tap on b.
  changes.clear();
  tk::Tap(h, *b);
  h.Step();
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  // The toggle that loses its state reports before the one that gains it.
  EXPECT_EQ(changes, (std::vector<std::string>{"a=off", "b=on"}));
  tk::Tap(h, *b);
  h.Step();
  EXPECT_TRUE(b->isOn()) << "the last toggle on cannot be switched off";
  // The same tap that was refused above now goes through and leaves the group with none on.
  group->allowSwitchOff = true;
  tk::Tap(h, *b);
  h.Step();
  EXPECT_FALSE(group->AnyTogglesOn());
}

class SliderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // A 400-wide bar at (100, 100) with a fill area and a handle area covering it.
    auto* go = MakeImage("slider", canvas, {100, 100, 400, 40});
    auto* fillArea = GameObject::Create("fillArea", go);
    fillArea->transform().Stretch();
    auto* fill = MakeImage("fill", fillArea, {});
    auto* handleArea = GameObject::Create("handleArea", go);
    handleArea->transform().Stretch();
    auto* handle = MakeImage("handle", handleArea, {});
    handle->transform().sizeDelta = {20, 0};
    slider = go->AddComponent<Slider>();
    slider->fillRect = &fill->transform();
    slider->handleRect = &handle->transform();
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  Slider* slider = nullptr;
  // Every value passed to onValueChanged, in order, which lets a test tell a reported change from
  // a silent one.
  std::vector<float> values;
};

TEST_F(SliderTest, ValueIsClampedRoundedAndShownByFillAndHandle) {
  struct Case {
    float min, max;
    bool whole;
    float set, value, normalized;
  };
  // Worked through for the third case: 3.6 rounds to 4, which is 4 / 10 = 0.4 of the range, so the
  // fill is 160 wide and the handle stands at x = 100 + 160 = 260. In the last case -5 is clamped
  // to 10, the low end, and the fill has no width.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f, 0.25f},
      {0, 1, false, 3, 1, 1},
      {0, 10, true, 3.6f, 4, 0.4f},
      {10, 20, false, -5, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " in " << c.min << ".." << c.max);
    // The range goes in before the value, because the value is clamped and rounded against it.
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
    EXPECT_FLOAT_EQ(slider->fillRect->WorldRect().width, 400 * c.normalized);
    EXPECT_FLOAT_EQ(slider->handleRect->position().x, 100 + 400 * c.normalized);
  }
  values.clear();
  // The last case left the range at 10..20 and the value at 10, so 15 is a real change and an
  // empty list shows that this setter stays silent.
  slider->SetValueWithoutNotify(15);
  EXPECT_TRUE(values.empty());
}

TEST_F(SliderTest, PressAndDragSetTheValue) {
  tk::Press(h, {200, 120});  // a quarter of the way along
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  // (203 - 100) / 400 = 0.2575.
  tk::Move(h, {203, 120});  // the slider drags from the first move, under the usual threshold
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.2575f);
  // The bar ends at x = 500, so a pointer at 900 is clamped to the full value.
  tk::Move(h, {900, 120});
  tk::Release(h, {900, 120});
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 1);
  // One callback each for 0.25, 0.2575 and 1; the release at the same point as the last move adds
  // none.
  EXPECT_EQ(values.size(), 3u);
  slider->direction = Slider::Direction::RightToLeft;
  // Measured from the right end now: (500 - 200) / 400 = 0.75.
  tk::Tap(h, {200, 120});
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  slider->interactable = false;
  // If this tap were accepted, the value would become (500 - 400) / 400 = 0.25.
  tk::Tap(h, {400, 120});
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

class ScrollTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // A 400 × 400 view at (100, 100) onto a 400 × 1000 list hanging from its top.
    auto* view = MakeImage("view", canvas, {100, 100, 400, 400});
    view->AddComponent<RectMask2D>();
    auto* list = GameObject::Create("content", view);
    RectTransform& t = list->transform();
    // Anchored along the top edge with its pivot there, so anchoredPosition.y is 0 when the list's
    // top meets the view's top and grows as the list moves up. It can grow to 1000 - 400 = 600,
    // where the bottom of the list is reached.
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 1};
    t.sizeDelta = {0, 1000};
    MakeImage("row", list, {0, 0, 400, 1000});
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = &t;
    scroll->horizontal = false;
    content = &t;
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndNormalizedPositionFollows) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
  std::vector<Vec2> changes;
  scroll->onValueChanged.AddListener([&](Vec2 p) { changes.push_back(p); });
  scroll->inertia = false;
  tk::Press(h, {300, 200});
  h.Step();
  tk::Move(h, {300, 212});  // the drag begins here, past the threshold: the list follows from this point
  h.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
  tk::Move(h, {300, 400});
  h.Step();
  tk::Move(h, {300, 512});
  tk::Release(h, {300, 512});
  h.Step();
  // The drag counts from 212, not from the press at 200: 512 - 212 = 300. That is half of the 600
  // available, and the normalized position runs from 1 at the top to 0 at the bottom, hence 0.5.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
  EXPECT_FALSE(changes.empty());
  EXPECT_FLOAT_EQ(changes.back().y, 0.5f);
  h.Frames(10);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300) << "no inertia: it stays";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

TEST_F(ScrollTest, PastTheEdgeClampedStopsAndElasticSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  tk::Drag(h, {300, 400}, {300, 200}, 4);  // pulls the list down, past its top
  h.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);

  scroll->movementType = ScrollRect::MovementType::Elastic;
  tk::Press(h, {300, 400});
  h.Step();
  tk::Move(h, {300, 300});
  h.Step();
  tk::Move(h, {300, 200});
  h.Step();
  // The pointer is 200 below the press, so a list that followed it fully could reach -200.
  float pulled = content->anchoredPosition.y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200) << "the content follows the pointer only partly past the edge";
  tk::Release(h, {300, 200});
  h.RunFor(1);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(ScrollTest, InertiaKeepsTheListGlidingAfterAFling) {
  tk::Drag(h, {300, 150}, {300, 350}, 4);
  h.Step();
  float released = content->anchoredPosition.y;
  // The pointer moved up, so a positive velocity carries the list on towards its bottom.
  EXPECT_GT(scroll->velocity.y, 0);
  h.Frames(5);
  float later = content->anchoredPosition.y;
  EXPECT_GT(later, released);
  h.RunFor(5);
  // An exact comparison: the glide has to end at zero, not just fade towards it.
  EXPECT_EQ(scroll->velocity.y, 0);
  EXPECT_LE(content->anchoredPosition.y, 600.5f) << "never further than the bottom";
}

TEST_F(ScrollTest, DragOverAButtonInTheListGivesNoClick) {
  auto* row = h.Find("Canvas/view/content/row");
  auto* button = row->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // Press and release both land on the row, 60 units apart, so only the drag can be what holds
  // back the click. The tap afterwards shows that the button does respond.
  tk::Drag(h, {300, 200}, {300, 260}, 3);
  h.Step();
  EXPECT_EQ(clicks, 0);
  tk::Tap(h, {300, 200});
  h.Step();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
