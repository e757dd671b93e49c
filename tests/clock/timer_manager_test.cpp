/*
 * Tests named timers and the countdown texts that show them. A timer is registered with a finish
 * time and a callback, and it fires from the clock's second tick once that time is reached; online
 * timers do the same against the server clock, so they wait until that is known. Tick moves the
 * clock directly, which makes due times exact, while stepping the world lets coroutines and object
 * destruction proceed. The second fixture adds views that subscribe to the same ticks, so its
 * tests also check that a view leaves no subscription behind.
 */
#include "foundation/timers/timer_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "clock_fixture.h"
#include "foundation/timers/persian_digital_online_timer_view.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "platform/engine/log.h"

using namespace clock_test;
using foundation::MainContainer;
using foundation::TimerManager;

namespace {

// About the year 2219: later than any server time a test sees.
constexpr int64_t kFarFuture = 700'000'000'000'000'000;

// The tests here make no clock driver, so they move the time by calling Tick, and a finish time
// computed from Now stays exact until then.
class TimerManagerTest : public ClockFixture {
 protected:
  TimerManager& timers() { return *MainContainer::TimerManager(); }
  int64_t Now() { return clock().GetEpochTime(); }
  // Due callbacks run inside this call, and an exception from one reaches the caller and skips the
  // seconds that are left.
  void Tick(int seconds = 1) {
    for (int i = 0; i < seconds; ++i) clock().SyncTimePerSecond();
  }
  // With the server clock known the read finishes inside Spawn. A result of 0 means that it is
  // still waiting.
  int64_t ServerNow() {
    int64_t now = 0;
    engine::Spawn([](foundation::TimeManager& c, int64_t& out) -> engine::Task<> {
      out = co_await c.GetOnlineEpochTime();
    }(clock(), now));
    EXPECT_NE(now, 0) << "only once the server clock is known";
    return now;
  }
};

TEST_F(TimerManagerTest, AFinishTimeAlreadyReachedRunsAtOnceAndRegistersNothing) {
  // Offset 0 is the boundary: a finish time equal to now already counts as reached. Nothing stays
  // registered, which is why the second round can use the same name.
  for (int64_t offset : {int64_t{0}, -kSecond}) {
    int runs = 0;
    timers().SetTimer("Heart", Now() + offset, [&] { ++runs; });
    EXPECT_EQ(runs, 1) << offset;
    EXPECT_FALSE(timers().HasTimer("Heart")) << offset;
  }
}

TEST_F(TimerManagerTest, ANameThatExistsKeepsItsFirstFinishTimeAndCallback) {
  std::vector<std::string> fired;
  timers().SetTimer("DailyCoin", Now() + 2 * kSecond, [&] { fired.push_back("first"); });
  timers().SetTimer("DailyCoin", Now() + 5 * kSecond, [&] { fired.push_back("second"); });
  // The second call is ignored as a whole: neither its later time nor its callback replaces the
  // first.
  EXPECT_EQ(timers().GetTimerFinishTime("DailyCoin"), Now() + 2 * kSecond);
  Tick(2);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
  // A timer that has fired is gone, and asking for its finish time throws instead of giving a
  // default.
  EXPECT_THROW(timers().GetTimerFinishTime("DailyCoin"), std::out_of_range);
}

TEST_F(TimerManagerTest, TimersDueInOneTickAllFireEachAlreadyRemovedWhenItsCallbackRuns) {
  std::vector<std::string> fired;
  auto record = [&](const std::string& name) {
    // The name is captured by copy because the parameter ends when record returns, while the
    // callback runs later, during Tick.
    return [&, name] {
      EXPECT_FALSE(timers().HasTimer(name)) << "removed before its callback";
      fired.push_back(name);
    };
  };
  timers().SetTimer("UnlimitedHeartTime", Now() + kSecond, record("UnlimitedHeartTime"));
  timers().SetTimer("LuckyHudTimer", Now() + kSecond, record("LuckyHudTimer"));
  timers().SetTimer("Later", Now() + 3 * kSecond, record("Later"));
  Tick();
  // The order is that of registration; sorted by name, LuckyHudTimer would come first.
  EXPECT_EQ(fired, (std::vector<std::string>{"UnlimitedHeartTime", "LuckyHudTimer"}));
  EXPECT_TRUE(timers().HasTimer("Later"));
}

TEST_F(TimerManagerTest, ACallbackThatRegistersItsOwnNameAgainLeavesExactlyOneTimer) {
  int refills = 0;
  // A std::function variable lets the callback name itself when it registers again.
  std::function<void()> refill = [&] {
    ++refills;
    // This works because the timer is removed before its callback runs. If the name were still
    // taken, the new registration would be ignored and the refills would stop after one.
    timers().SetTimer("Heart", Now() + 2 * kSecond, refill);
  };
  timers().SetTimer("Heart", Now() + kSecond, refill);
  Tick();
  EXPECT_EQ(refills, 1);
  ASSERT_TRUE(timers().HasTimer("Heart"));
  // The new finish time lies two seconds ahead, so the pass that is running does not fire it
  // again.
  EXPECT_EQ(timers().GetTimerFinishTime("Heart"), Now() + 2 * kSecond);
  Tick(2);
  EXPECT_EQ(refills, 2);
  EXPECT_TRUE(timers().HasTimer("Heart"));
}

TEST_F(TimerManagerTest, CallbacksMayRemoveOtherDueTimersAndAFailingCallbackLeavesTheRestForTheNextTick) {
  std::vector<std::string> fired;
  // All four timers are due in the same tick and run in order: a removes b, c throws, and d is not
  // reached.
  timers().SetTimer("a", Now() + kSecond, [&] {
    fired.push_back("a");
    timers().RemoveTimer("b");
  });
  timers().SetTimer("b", Now() + kSecond, [&] { fired.push_back("b"); });
  timers().SetTimer("c", Now() + kSecond, [&] {
    fired.push_back("c");
    throw std::runtime_error("broken feature");
  });
  timers().SetTimer("d", Now() + kSecond, [&] { fired.push_back("d"); });
  EXPECT_THROW(Tick(), std::runtime_error);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "c"})) << "b was removed by a; the error stopped the pass";
  EXPECT_TRUE(timers().HasTimer("d"));
  // The timer c was removed before its callback threw, so it does not run again; only d is left
  // for this tick.
  Tick();
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "c", "d"}));
}

TEST_F(TimerManagerTest, RemovingATimerDropsItsCallbackUnrun) {
  int runs = 0;
  timers().SetTimer("UnlimitedPlusOneTime", Now() + kSecond, [&] { ++runs; });
  timers().RemoveTimer("UnlimitedPlusOneTime");
  // Removing a name that was never registered does nothing.
  timers().RemoveTimer("never registered");
  // Two ticks go past the finish time, so a callback that was kept would have run.
  Tick(2);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(timers().HasTimer("UnlimitedPlusOneTime"));
}

TEST_F(TimerManagerTest, AnOnlineTimerIsRegisteredOnlyOnceTheServerHasAnswered) {
  bool registered = false;
  int fired = 0;
  engine::Spawn([](TimerManager& t, bool& r, int& f) -> engine::Task<> {
    // The far finish time keeps the timer from being due at the moment the server answers, so
    // registration can be seen separately from firing.
    co_await t.SetOnlineTimer("Tournament", kFarFuture, [&f] { ++f; });
    r = true;
  }(timers(), registered, fired));
  // No server is running yet, so the request has to stay suspended through these 4 s.
  h.RunFor(4, 0.1);
  EXPECT_FALSE(registered);
  EXPECT_FALSE(timers().HasOnlineTimer("Tournament"));

  StartServer();
  ASSERT_TRUE(RunUntil([&] { return registered; }));
  EXPECT_TRUE(timers().HasOnlineTimer("Tournament"));
  EXPECT_EQ(fired, 0);
  // The devserver tells the real time; a timer ten server seconds ahead of it fires on the tenth tick.
  timers().RemoveOnlineTimer("Tournament");
  // The server clock is known by now, so this registers inside Spawn and the next line can check
  // it without a step.
  engine::Spawn(timers().SetOnlineTimer("Tournament", ServerNow() + 10 * kSecond, [&fired] { ++fired; }));
  ASSERT_TRUE(timers().HasOnlineTimer("Tournament"));
  Tick(9);
  EXPECT_EQ(fired, 0);
  // The tenth tick makes the server time equal to the finish time, which is enough to fire.
  Tick();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timers().HasOnlineTimer("Tournament"));
}

TEST_F(TimerManagerTest, SecondActionsAreMatchedByObjectAndMember) {
  struct Counter {
    int seconds = 0;
    void OnSecond() { ++seconds; }
  } a, b;
  timers().AddActionOnTimerSecond(foundation::TimerAction(&a, &Counter::OnSecond));
  timers().AddActionOnTimerSecond(foundation::TimerAction(&b, &Counter::OnSecond));
  Tick();
  // The two counters share one member function, so matching by member alone could stop the wrong
  // one, and matching by action object would find nothing to remove.
  timers().RemoveActionOnTimerSecond(foundation::TimerAction(&a, &Counter::OnSecond));  // a new action object
  Tick();
  EXPECT_EQ(a.seconds, 1);
  EXPECT_EQ(b.seconds, 2);
}

class CountdownViewTest : public TimerManagerTest {
 protected:
  // Builds the view by hand, with its text on a child object. The text is assigned here because a
  // view has to have it before its first update draws.
  template <class View>
  View* MakeView() {
    auto* go = engine::GameObject::Create("Countdown");
    auto* text = engine::GameObject::Create("Text", go)->AddComponent<engine::Text>();
    auto* view = go->AddComponent<View>();
    view->timerText = text;
    return view;
  }
};

TEST_F(CountdownViewTest, CountdownTextsInPersianDigits) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {
      {90'061, "۱ روز "},  // a day and more: days only, hours and minutes are not shown
      {3'725, "۱:۲:۵"},    // hours, minutes, seconds without leading zeros
      {8 * 86'400 + 5, "۱ هفته و ۱ روز"},
      {65, "۱:۵"},
      {7, "۷"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // The names must differ between cases, since a name that exists keeps its first finish time.
    const std::string name = "t" + std::to_string(c.seconds);
    // No time passes in this test, so the empty callback is never due. For 3,725 s the parts are 1
    // hour, 2 minutes and 5 seconds.
    timers().SetTimer(name, Now() + c.seconds * kSecond, nullptr);
    auto* view = MakeView<foundation::PersianDigitalTimerView>();
    // The text is checked with no tick or step in between, so an update has to draw at once when
    // its timer exists.
    view->UpdateTimer(name);
    EXPECT_EQ(view->timerText->text, c.text);
  }
}

TEST_F(CountdownViewTest, ViewRendersEverySecondWaitsForAMissingTimerAndStopsWhenAsked) {
  auto* view = MakeView<foundation::PersianDigitalTimerView>();
  // The view is asked before the timer exists; it must wait and leave the text empty.
  view->UpdateTimer("Heart");
  h.Frames(3);
  EXPECT_EQ(view->timerText->text, "") << "no timer of that name yet";
  timers().SetTimer("Heart", Now() + 125 * kSecond, nullptr);
  Tick();  // the wait already pending is not doubled by the tick
  h.Step();
  // One tick has gone from 125 s, and 124 s is 2 minutes and 4 seconds.
  EXPECT_EQ(view->timerText->text, "۲:۴");
  Tick();
  EXPECT_EQ(view->timerText->text, "۲:۳") << "a timer that exists is shown within the tick";
  view->StopTimer("Heart");
  Tick();
  // The timer itself runs on to 122 s; only the view has stopped, and it keeps its last text.
  EXPECT_EQ(view->timerText->text, "۲:۳");
}

TEST_F(CountdownViewTest, ADestroyedViewIsNeverCalledAgain) {
  timers().SetTimer("Heart", Now() + 100 * kSecond, nullptr);
  auto* view = MakeView<foundation::PersianDigitalTimerView>();
  view->UpdateTimer("Heart");
  auto* online = MakeView<foundation::PersianDigitalOnlineTimerView>();
  // There is no online timer of this name, so this view is destroyed while it still waits, the
  // local one while it counts.
  online->UpdateOnlineTimer("Yalda");
  engine::Destroy(&view->gameObject());
  engine::Destroy(&online->gameObject());
  // The destruction takes effect in this step, so the ticks after it run without the views.
  h.Step();
  Tick(3);  // would reach freed views if they had stayed subscribed
  h.Frames(2);
  SUCCEED();
}

TEST_F(CountdownViewTest, ACountdownShownTwiceSubscribesOnceAndGoesWithItsView) {
  timers().SetTimer("Heart", Now() + 100 * kSecond, nullptr);
  foundation::Notification& local = foundation::MainContainer::TimeManager()->OnEachSecondSyncAction;
  foundation::Notification& server =
      foundation::MainContainer::TimeManager()->OnEachServerTimeSecondSyncAction;
  // Counts are compared with this baseline because other parts may already listen to the clock.
  const int localBefore = local.ListenerCount(), serverBefore = server.ListenerCount();
  auto* view = MakeView<foundation::PersianDigitalTimerView>();
  auto* online = MakeView<foundation::PersianDigitalOnlineTimerView>();
  // Showing the same countdown twice must not add a second subscription, or a single stop would
  // leave one behind.
  for (int shown = 0; shown < 2; ++shown) {
    view->UpdateTimer("Heart");
    online->UpdateOnlineTimer("Yalda");
  }
  EXPECT_EQ(local.ListenerCount(), localBefore + 1);
  EXPECT_EQ(server.ListenerCount(), serverBefore + 1);
  view->StopTimer("Heart");
  online->StopOnlineTimer("Yalda");
  EXPECT_EQ(local.ListenerCount(), localBefore) << "one stop ends a countdown however often it was shown";
  EXPECT_EQ(server.ListenerCount(), serverBefore);

  // The second half ends the countdowns by destroying the views, without any stop call.
  view->UpdateTimer("Heart");
  view->UpdateTimer("Heart");
  online->UpdateOnlineTimer("Yalda");
  engine::Destroy(&view->gameObject());
  engine::Destroy(&online->gameObject());
  h.Step();
  EXPECT_EQ(local.ListenerCount(), localBefore);
  EXPECT_EQ(server.ListenerCount(), serverBefore);
  Tick(2);  // under the sanitizers, a callback left behind would reach the freed view
}

TEST_F(CountdownViewTest, OnlineCountdownFollowsTheServerClock) {
  MakeServerKnown();
  // The timer is registered before the view asks for it, as the server clock is already known.
  engine::Spawn(timers().SetOnlineTimer("Yalda", ServerNow() + 3725 * kSecond, nullptr));
  auto* view = MakeView<foundation::PersianDigitalOnlineTimerView>();
  view->UpdateOnlineTimer("Yalda");
  h.Step();
  EXPECT_EQ(view->timerText->text, "۱:۲:۵");
  Tick();
  // The text is read after a step, while the local view is checked straight after its tick. From
  // 3,725 s one tick leaves 3,724 s: 1 hour, 2 minutes, 4 seconds.
  h.Step();
  EXPECT_EQ(view->timerText->text, "۱:۲:۴");
}

}  // namespace
