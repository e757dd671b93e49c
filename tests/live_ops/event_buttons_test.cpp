/*
 * Checks that the buttons in the menu's two bars follow the state of the events. Each check
 * activates events and rebuilds their buttons, and ending an event removes its button. The bars
 * may appear after the check, in which case the buttons wait for them.
 */
#include <gtest/gtest.h>

#include "live_ops_fixture.h"

using namespace live_ops_test;

namespace {

class EventButtonsTest : public LiveOpsFixture {
 protected:
  // Events activated by their (holding, empty) conditions, without an auto start.
  void ActivateAB() {
    // A keeps the default position, the left bar, and B is sent to the right one, so each bar
    // tells about one event.
    Event<EventA>("A")->buttonKey = "Fixture-Button-A";
    auto b = Event<EventB>("B");
    b->buttonKey = "Fixture-Button-B";
    b->buttonPos = live_ops::ButtonPos::RightTab;
    Register({"A", "B"});
  }
  std::vector<std::string> Left() { return BarButtons(bars->leftBarTransform.Get()); }
  std::vector<std::string> Right() { return BarButtons(bars->rightBarTransform.Get()); }

  // Left and Right read through this pointer, so a test must assign MakeBars() to it first.
  live_ops::EventButtonActivationView* bars = nullptr;
};

TEST_F(EventButtonsTest, EachCheckLeavesOneFreshButtonPerActivatedEventInItsBar) {
  ActivateAB();
  bars = MakeBars();
  Check();
  // Kept to show that the second check builds a new button instead of keeping this one.
  engine::GameObject* first = LiveOps().EventButtonActivator->GetActiveButton(typeid(EventA));
  Check();
  EXPECT_EQ(Left(), (std::vector<std::string>{"Button-A"}));
  EXPECT_EQ(Right(), (std::vector<std::string>{"Button-B"}));
  EXPECT_NE(LiveOps().EventButtonActivator->GetActiveButton(typeid(EventA)), first)
      << "rebuilt from the event's state";
  // Activated, never started: the button shows all the same.
  EXPECT_FALSE(Model<EventA>()->hasStarted);
}

TEST_F(EventButtonsTest, EndingAnEventTakesItsButtonAwayAndEndingAgainChangesNothing) {
  ActivateAB();
  bars = MakeBars();
  Check();
  auto a = Model<EventA>()->config;
  Activator().EndEvent(*a);
  h.Frames(1);
  EXPECT_TRUE(Left().empty());
  EXPECT_EQ(LiveOps().EventButtonActivator->GetActiveButton(typeid(EventA)), nullptr);
  Activator().EndEvent(*a);
  // EventC was never registered, so removing its button must do nothing and leave B's in place.
  LiveOps().EventButtonActivator->RemoveButton(typeid(EventC));
  h.Frames(1);
  EXPECT_EQ(Right(), (std::vector<std::string>{"Button-B"}));
}

TEST_F(EventButtonsTest, ACheckWithoutTheMenuWaitsForItsBarsAndSkipsEventsEndedMeanwhile) {
  ActivateAB();
  Check();
  EXPECT_EQ(LiveOps().EventButtonActivator->GetActiveButton(typeid(EventA)), nullptr);
  // The event's own code ends one while the core game is shown.
  Activator().EndEvent(*Model<EventA>()->config);
  h.Frames(3);
  bars = MakeBars();
  h.Frames(2);
  EXPECT_TRUE(Left().empty()) << "a button for an event that has ended";
  EXPECT_EQ(Right(), (std::vector<std::string>{"Button-B"}));
}

TEST_F(EventButtonsTest, AMissingButtonOrBarStopsThePassAtThatEvent) {
  struct Case {
    const char* what;
    std::function<void(live_ops::BaseLiveOpsEventConfig&)> breakA;
  } cases[] = {
      {"no template", [](live_ops::BaseLiveOpsEventConfig& a) { a.buttonKey = "Fixture-NoSuchButton"; }},
      {"no such bar",
       [](live_ops::BaseLiveOpsEventConfig& a) { a.buttonPos = static_cast<live_ops::ButtonPos>(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch(deviceNow);
    ActivateAB();
    // A comes before B in the pass. Its entry is broken before the check, so B is activated but
    // gets no button.
    c.breakA(*TableLoader::Table()["A"]);
    // The bars of the previous case go with their parent, so that only the new ones are there to
    // be filled.
    if (bars) engine::Destroy(&bars->gameObject().transform().parent()->gameObject());
    h.Frames(1);
    bars = MakeBars();
    Check();
    h.Frames(1);
    EXPECT_TRUE(Right().empty()) << "later events wait for the next check";
    EXPECT_NE(Model<EventB>(), nullptr);
  }
}

}  // namespace
