/*
 * Tests how the game's clock is set up, ticked, saved and matched to a server. A test moves the
 * clock either by calling SyncTimePerSecond itself or by making a driver component, which turns
 * frame time into whole-second ticks. The clock is set up lazily by the first read of the time, so
 * log captures, saved values and device time must be in place before that read. Services live in a
 * global container, and resetting it plays the part of a restart or a new process. Server cases
 * run against a local development server started by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "clock_fixture.h"
#include "foundation/clock/time_tracking_controller.h"
#include "online/nakama/nakama_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

using namespace clock_test;
using foundation::MainContainer;
using foundation::TimeManager;

namespace {

class TimeManagerTest : public ClockFixture {
 protected:
  // The driver counts only while the world is stepped. A test without one has to call
  // SyncTimePerSecond to move the time.
  foundation::TimeTrackingController* MakeDriver(const char* name = "Clock") {
    return engine::GameObject::Create(name)->AddComponent<foundation::TimeTrackingController>();
  }
};

TEST_F(TimeManagerTest, LocalClockStartsAtTheLaterOfTheSavedClockAndTheDeviceTime) {
  struct Case {
    const char* what;
    std::optional<std::string> saved;
    int64_t expected;
    bool warned;
  } cases[] = {
      {"first run", std::nullopt, kDeviceNow, false},
      {"device clock set back", std::to_string(kDeviceNow + 3600 * kSecond), kDeviceNow + 3600 * kSecond,
       false},
      {"saved earlier", std::to_string(kDeviceNow - 60 * kSecond), kDeviceNow, false},
      {"saved clock unreadable", std::string("12:30 yesterday"), kDeviceNow, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the services and the store are cleared for each case, because the clock takes its start
    // value once, at set-up.
    foundation::MainContainer::ResetForTests();
    h.world().prefs().DeleteAll();
    // With no saved value the key stays absent, which must give no warning, unlike a value that
    // cannot be parsed.
    if (c.saved) h.world().prefs().SetString(TimeManager::timeKey, *c.saved);
    engine::LogCapture log;
    // This first read sets the clock up and picks the larger value: a saved time one hour ahead
    // wins over the device, one 60 s behind loses to it.
    EXPECT_EQ(clock().GetEpochTime(), c.expected);
    EXPECT_TRUE(clock().initialized());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warned ? 1 : 0);
    // An unreadable saved clock must not stop the clock: it keeps working and the next save mends it.
    clock().SyncTimePerSecond();
    EXPECT_EQ(clock().GetEpochTime(), c.expected + kSecond);
  }
}

TEST_F(TimeManagerTest, FixedStepsOfPointThreeSecondsTickOnEveryWholeSecondKeepingTheRest) {
  MakeDriver();
  std::vector<int> tickedAt;
  // Declared outside the loop so that the callback can record which step caused a tick.
  int step = 0;
  auto sub = clock().OnEachSecondSyncAction.Subscribe([&] { tickedAt.push_back(step); });
  const int64_t start = clock().GetEpochTime();
  // The sums run 0.3, 0.6, 0.9, 1.2: a tick at step 4 with 0.2 carried over. Thirteen steps make
  // 3.9 s, so the last 0.9 s must not give a fourth tick.
  for (step = 1; step <= 13; ++step) Steps(1, 0.3f);
  EXPECT_EQ(tickedAt, (std::vector<int>{4, 7, 10}))
      << "1.2 s, 2.1 s, 3.0 s: the part beyond a second carries";
  EXPECT_EQ(clock().GetEpochTime(), start + 3 * kSecond);
}

TEST_F(TimeManagerTest, TenMinutesOfFramesEndWithinASecondOfSixHundredSeconds) {
  // Frames as the runner makes them: even fixed steps, uneven frames, and stalled frames whose game
  // time is held at 0.1 s while the real time goes on.
  struct Case {
    const char* what;
    double maxFrame;
    bool stalled;
  } cases[] = {{"0.02 s steps", 0, false},
               {"uneven frames up to 0.5 s", 0.5, false},
               {"stalls up to 0.5 s", 0.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainContainer::ResetForTests();
    MainContainer::DataManager()->Initialize();
    // A tracked reference to the driver's object, kept so that it can be destroyed at the end of
    // the case.
    engine::Ref<engine::GameObject> driver = &MakeDriver()->gameObject();
    const int64_t start = clock().GetEpochTime();
    // A fixed seed makes the uneven frames the same on each run. The unsigned arithmetic below
    // wraps by definition.
    uint32_t seed = 12345;
    double elapsed = 0;
    // The margin absorbs rounding: 30,000 additions of 0.02 may end a hair below 600 and would
    // otherwise cost one more tiny frame.
    while (elapsed < 600 - 1e-9) {
      seed = seed * 1664525u + 1013904223u;
      // Shifting by 8 leaves 24 bits, and dividing by 2^24 gives a fraction from 0 up to but not
      // including 1, so uneven frames run from 0.005 s to just under maxFrame.
      double frame = c.maxFrame == 0 ? 0.02 : 0.005 + (c.maxFrame - 0.005) * (seed >> 8) / double(1u << 24);
      // The last frame is cut to what is left, so the total comes to 600 s.
      frame = std::min(frame, 600 - elapsed);
      // Game time is the first argument and real time the second. A 0.5 s stall gives 0.1 and 0.5,
      // and a driver counting game time would fall far behind.
      if (c.stalled)
        h.world().Step(std::min(frame, 0.1), frame);
      else
        h.Step(frame);
      elapsed += frame;
    }
    const double counted = static_cast<double>(clock().GetEpochTime() - start) / kSecond;
    // The clock holds whole seconds only, so a part of a second may still be waiting in the
    // driver.
    EXPECT_NEAR(counted, 600, 1);
    // The old driver must be gone before the next case makes its own, since a second driver
    // removes itself. The step of 0 carries out the destruction without adding time.
    engine::Destroy(driver.Get());
    h.Step(0);
  }
}

TEST_F(TimeManagerTest, AThrowingSecondCallbackCostsNoExtraTickAndStillMovesTheServerClock) {
  MakeServerKnown();
  MakeDriver();
  const int64_t local = clock().GetEpochTime();
  int calls = 0, serverSeconds = 0;
  auto failing = clock().OnEachSecondSyncAction.Subscribe([&] {
    // Only the first call throws, so the second tick shows that the listener is still subscribed
    // after its failure.
    if (++calls == 1) throw std::runtime_error("a listener fails");
  });
  auto server = clock().OnEachServerTimeSecondSyncAction.Subscribe([&] { ++serverSeconds; });
  int64_t online = 0;
  // The server clock is already known, so the coroutine finishes inside Spawn and the value is
  // there for the checks below.
  engine::Spawn([](TimeManager& t, int64_t& out) -> engine::Task<> { out = co_await t.GetOnlineEpochTime(); }(
                                                     clock(), online));
  engine::LogCapture log;
  Steps(51);  // one second and a step: the failed second must not tick again on the step after it
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(clock().GetEpochTime(), local + kSecond);
  EXPECT_EQ(serverSeconds, 1) << "the server second is not lost to the local listener's failure";
  EXPECT_TRUE(log.Contains("a listener fails"));
  // 101 steps of 0.02 s make 2.02 s in total, so exactly one more tick is due.
  Steps(50);
  EXPECT_EQ(calls, 2);
  int64_t onlineNow = 0;
  engine::Spawn([](TimeManager& t, int64_t& out) -> engine::Task<> { out = co_await t.GetOnlineEpochTime(); }(
                                                     clock(), onlineNow));
  EXPECT_EQ(onlineNow, online + 2 * kSecond);
}

TEST_F(TimeManagerTest, TimeWhileTheApplicationIsPausedAddsNothing) {
  MakeDriver();
  const int64_t start = clock().GetEpochTime();
  Steps(30);
  h.world().QueueApplicationPause(true);
  // If these 10 s counted, the clock would end about 11 s ahead instead of one.
  h.RunFor(10, 0.1);
  h.world().QueueApplicationPause(false);
  Steps(21);
  EXPECT_EQ(clock().GetEpochTime(), start + kSecond) << "0.6 s before the pause and 0.42 s after it";
}

TEST_F(TimeManagerTest, QuittingSavesTheClockAndTheNextStartPrefersItOverAnEarlierDeviceTime) {
  MakeDriver();
  // 260 steps of 0.02 s are 5.2 s: five ticks, with the remaining 0.2 s not part of the saved
  // time.
  Steps(260);
  const int64_t atQuit = clock().GetEpochTime();
  EXPECT_EQ(atQuit, kDeviceNow + 5 * kSecond);
  h.world().QueueQuit();
  // The quit is only queued until the world is stepped, and the save happens in that step.
  h.Step();
  EXPECT_EQ(h.world().prefs().GetString(TimeManager::timeKey), std::to_string(atQuit));

  MainContainer::ResetForTests();        // a new process: the same store, new services
  deviceNow = kDeviceNow + 2 * kSecond;  // the device clock lags what the game had counted
  // The saved time is 5 s past the starting device time and the device shows only 2 s past it, so
  // the later, saved one is taken.
  EXPECT_EQ(clock().GetEpochTime(), atQuit);
}

TEST_F(TimeManagerTest, OnlyLocalSecondsTickWhileTheServerIsUnreachableThenBothOnceItAnswers) {
  int local = 0, online = 0;
  auto a = clock().OnEachSecondSyncAction.Subscribe([&] { ++local; });
  auto b = clock().OnEachServerTimeSecondSyncAction.Subscribe([&] { ++online; });
  MakeDriver();
  engine::LogCapture log;
  h.RunFor(20, 0.05);  // nothing listens on the configured port
  EXPECT_FALSE(clock().onlineInitialized());
  EXPECT_EQ(online, 0);
  // Adding 0.05 repeatedly can round to just below 20 s, so the last tick may not have come yet.
  EXPECT_GE(local, 19);
  // The loop keeps asking every 3 s; the gateway, offline, says so once and paces its logins.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

  StartServer();
  // Failed logins are spaced out, so the test first lets the longest wait between two tries pass.
  h.RunFor(online::NakamaManager::kMaxRetrySeconds, 0.05);  // past the paced login
  ASSERT_TRUE(RunUntil([&] { return clock().onlineInitialized(); }))
      << "learnt at the first healthy check after the server came up";
  const int localBefore = local;
  ASSERT_TRUE(RunUntil([&] { return online >= 1; }, 5));
  EXPECT_GT(local, localBefore) << "local seconds go on";

  int64_t first = 0, later = 0;
  engine::Spawn([](TimeManager& c, int64_t& out) -> engine::Task<> { out = co_await c.GetOnlineEpochTime(); }(
                                                     clock(), first));
  EXPECT_NE(first, 0) << "a known server clock answers at once";
  // A direct tick moves the local and the server clock together, without asking the server again.
  clock().SyncTimePerSecond();
  clock().SyncTimePerSecond();
  engine::Spawn([](TimeManager& c, int64_t& out) -> engine::Task<> { out = co_await c.GetOnlineEpochTime(); }(
                                                     clock(), later));
  EXPECT_EQ(later, first + 2 * kSecond);
  // Compared in whole seconds: the device time is set by the test, while the server reports real
  // time.
  EXPECT_NE(first / kSecond, clock().GetEpochTime() / kSecond) << "the server's time, not the device's";
}

TEST_F(TimeManagerTest, AFailedTimeProcedureEndsTheLoopAndALaterRequestTriesAgain) {
  StartServer();
  devserver::RouteFault garbled;  // an answer whose payload is not the time record
  garbled.route = "POST /v2/rpc/get_server_unix_time";
  garbled.corruption = devserver::Corruption::kPayload;
  // The fault is used up by the first request, so the retry further down gets a proper answer.
  garbled.count = 1;
  server->AddFault(garbled);
  engine::LogCapture log;
  clock().InitTime();
  ASSERT_TRUE(RunUntil([&] { return log.Contains("RPC Error get_server_unix_time"); }));
  // Counts the requests the server received for this procedure, which shows retries that the
  // client's own state would hide.
  const auto asked = [this] {
    int n = 0;
    for (const auto& r : server->Requests()) n += r.path == "/v2/rpc/get_server_unix_time";
    return n;
  };
  // The condition is never true, so this just lets 0.5 s go by in which an unwanted repeat could
  // show up.
  RunUntil([] { return false; }, 0.5);
  EXPECT_FALSE(clock().onlineInitialized());
  EXPECT_EQ(asked(), 1) << "the failed loop is over: nothing asks again by itself";

  bool done = false;
  engine::Spawn([](TimeManager& c, bool& d) -> engine::Task<> {
    // Asking for the online time starts a new attempt and waits for its answer; it does not report
    // the earlier failure.
    co_await c.GetOnlineEpochTime();
    d = true;
  }(clock(), done));
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_EQ(asked(), 2);
  EXPECT_TRUE(clock().onlineInitialized());
}

TEST_F(TimeManagerTest, TheDriverOutlivesARestartTicksTheNewClockAndItsBootCopyGoesWithoutStartingIt) {
  auto* first = MakeDriver();
  Steps(51);
  EXPECT_EQ(clock().GetEpochTime(), kDeviceNow + kSecond);

  MainContainer::Reset();  // the restart: a new, unset clock
  EXPECT_FALSE(clock().initialized());
  engine::Ref<engine::GameObject> copy = &MakeDriver("Clock copy")->gameObject();
  // The second driver removes itself during this step, and the reference turns false.
  h.Step();
  EXPECT_FALSE(copy) << "the boot scene's second driver removes itself";
  EXPECT_EQ(MainContainer::TimeTrackingController().Get(), first);
  EXPECT_FALSE(clock().initialized()) << "the copy must not set the new clock up";
  // These ticks reach a clock that is not set up yet; counting seconds must not set it up.
  Steps(51);
  EXPECT_FALSE(clock().initialized());
  // Ten seconds put the device time beyond the one second the old clock had counted, so the device
  // time is the later of the two whatever was saved.
  deviceNow += 10 * kSecond;
  EXPECT_EQ(clock().GetEpochTime(), deviceNow) << "the zero-based ticks are replaced at set-up";
  Steps(51);
  EXPECT_EQ(clock().GetEpochTime(), deviceNow + kSecond);
}

}  // namespace
