/*
 * Tests coroutine tasks: when they start, in which frame they resume, how results, errors and
 * cancellation reach the awaiter, and when their frames are destroyed. Flows are commonly wrapped
 * in Observe or ObserveValue, which turn the end of a task into an Outcome stamped with frame and
 * clock. A test spawns the flow, steps the harness and compares; Hooks lets it act from inside
 * Update or LateUpdate. Sentinel locals count destroyed coroutine frames. Outcomes, logs and
 * counters are written through raw pointers, so they must outlive the flows that use them.
 */
#include "platform/engine/task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/completion_source.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/task_combinators.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/time.h"

using namespace engine;

namespace {

// What a flow saw when the awaited task ended.
struct Outcome {
  bool done = false;      // ended with a result
  bool canceled = false;  // ended with OperationCanceled
  std::string error;      // ended with another exception
  int64_t frame = -1;     // the frame it ended in
  double realtime = -1;   // the world's clock when it ended
  // The error text doubles as the failure flag, so exceptions thrown in these tests need a
  // non-empty message to count as an end.
  bool ended() const { return done || canceled || !error.empty(); }
};

// Called from within the flow as it ends, so it stamps the frame that resumed the flow, not the
// moment the test looks.
void Record(Outcome* out) {
  out->frame = Time::frameCount();
  out->realtime = Time::realtimeSinceStartup();
}

// Takes the task by value, so the observed coroutine lives inside this one's frame and goes with
// it. Cancellation is caught ahead of the general handler, which keeps it apart from errors.
Task<> Observe(Task<> task, Outcome* out) {
  try {
    co_await std::move(task);
    out->done = true;
  } catch (const OperationCanceled&) {
    out->canceled = true;
  } catch (const std::exception& e) {
    out->error = e.what();
  }
  Record(out);
}

// Like Observe, for tasks with a result. When the task fails or is cancelled, *value keeps what
// the test put there.
template <class T>
Task<> ObserveValue(Task<T> task, Outcome* out, T* value) {
  try {
    *value = co_await std::move(task);
    out->done = true;
  } catch (const OperationCanceled&) {
    out->canceled = true;
  } catch (const std::exception& e) {
    out->error = e.what();
  }
  Record(out);
}

// Counts its destruction: shows that a frame holding it was destroyed (and not leaked or resumed).
struct Sentinel {
  // Points at a counter in the test, which has to outlive the coroutine frame holding this object.
  int* destroyed;
  ~Sentinel() { ++*destroyed; }
};

// Runs hooks from Update and LateUpdate, to act at a known point of a frame.
class Hooks : public Component {
 public:
  std::function<void()> onUpdate, onLateUpdate;

 protected:
  void Update() override {
    // Calling an empty std::function throws, and the hooks are empty for much of a test.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().scenes().Register("Main", 0, [](Scene&) {});
    h.world().scenes().LoadScene("Main");
    hooks = GameObject::Create("hooks")->AddComponent<Hooks>();
    h.Step();  // the hooks' Start
  }
  // Between steps this is the number of the last frame run, so frame() + 1 names the frame the
  // next h.Step() will run.
  int64_t frame() { return h.world().time().frameCount; }
  testkit::Harness h;
  Hooks* hooks = nullptr;
};

// ---------------------------------------------------------------- Task basics

Task<int> Answer() {
  co_return 42;
}

// An error of the inner task is not caught here: it leaves through the co_await and becomes this
// task's own error.
Task<int> Twice(Task<int> inner) {
  co_return 2 * co_await std::move(inner);
}

// The message is taken by value because the body outlives the call: a reference could dangle by
// the time it resumes and throws.
Task<int> Fails(std::string message) {
  co_await NextFrame();
  throw std::runtime_error(message);
}

Task<> Steps(std::vector<std::string>* log) {
  log->push_back("start");
  co_await NextFrame();
  log->push_back("resumed");
}

TEST_F(TaskTest, TaskIsLazyAndStartsWhenSpawned) {
  std::vector<std::string> log;
  Task<> task = Steps(&log);
  EXPECT_TRUE(log.empty()) << "nothing runs before the task is awaited or spawned";
  // Spawn runs the body at once up to its first suspension, so "start" is logged without a step.
  Spawn(std::move(task));
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "resumed"}));
}

TEST_F(TaskTest, ResultsAndErrorsReachTheAwaiter) {
  Outcome ok, failed;
  int value = 0, unused = 0;
  Spawn(ObserveValue(Twice(Answer()), &ok, &value));
  EXPECT_TRUE(ok.done) << "a chain without waits completes inside Spawn";
  EXPECT_EQ(value, 84);

  // Fails suspends for one frame first, so the error crosses Twice and reaches the observer during
  // the next step.
  Spawn(ObserveValue(Twice(Fails("boom")), &failed, &unused));
  EXPECT_FALSE(failed.ended());
  h.Step();
  EXPECT_EQ(failed.error, "boom");
  EXPECT_EQ(h.world().tasks().RunningCount(), 0u);
}

// unique_ptr can't be copied, so if the result were copied anywhere on its way to the awaiter,
// this would not compile.
Task<std::unique_ptr<int>> MakeBox(int v) {
  co_return std::make_unique<int>(v);
}

Task<> OpenBox(int* out) {
  Task<std::unique_ptr<int>> box = MakeBox(7);
  std::unique_ptr<int> p = co_await box;  // named and move-only: the result is moved out
  *out = *p;
}

TEST_F(TaskTest, MoveOnlyResults) {
  int out = 0;
  Spawn(OpenBox(&out));
  EXPECT_EQ(out, 7);
}

// ---------------------------------------------------------------- NextFrame

TEST_F(TaskTest, NextFrameResumesInTheFollowingFramesRunFrame) {
  struct Case {
    const char* name;
    bool fromUpdate;  // spawned inside Update of frame f, else between frames (after frame f)
  };
  for (const Case& c : {Case{"between frames", false}, Case{"inside Update", true}}) {
    SCOPED_TRACE(c.name);
    Outcome out;
    int64_t started = -1;
    auto start = [&] {
      started = frame();
      Spawn(Observe(NextFrame(), &out));
    };
    if (c.fromUpdate) {
      // Inside Update the pass that resumes flows is still ahead in the same frame. NextFrame must
      // sit that pass out and resume in started + 1, just as it does when asked between frames.
      hooks->onUpdate = [&] {
        start();
        // The hook removes itself as its last statement, so the flow is spawned in one frame only.
        hooks->onUpdate = nullptr;
      };
      h.Step();
    } else {
      start();
    }
    EXPECT_FALSE(out.ended()) << "never in the frame it was asked in";
    h.Step();
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.frame, started + 1);
  }
}

// ---------------------------------------------------------------- WaitUntil

TEST_F(TaskTest, WaitUntilAlreadyTrueCompletesWithoutAFrame) {
  int evaluations = 0;
  Outcome out;
  Spawn(Observe(WaitUntil([&] {
                  ++evaluations;
                  return true;
                }),
                &out));
  EXPECT_TRUE(out.done);
  EXPECT_EQ(evaluations, 1);
}

TEST_F(TaskTest, WaitUntilConditionIsEvaluatedInsideTheCall) {
  int evaluations = 0;
  // Task bodies are lazy, but the condition is tested in the call itself. If it were left to the
  // coroutine body, evaluations would still be 0 on the next line.
  Task<> wait = WaitUntil([&] { return ++evaluations > 0; });
  EXPECT_EQ(evaluations, 1) << "before the task is awaited";
  Outcome out;
  Spawn(Observe(std::move(wait), &out));
  EXPECT_TRUE(out.done);
  EXPECT_EQ(evaluations, 1);
}

TEST_F(TaskTest, WaitUntilResumesInTheFrameTheConditionHoldsOrTheNext) {
  struct Case {
    const char* name;
    bool inLateUpdate;  // the condition turns true in LateUpdate (after RunFrame), else in Update
    int64_t delay;      // frames after f in which the flow continues
  };
  for (const Case& c : {Case{"true in Update", false, 0}, Case{"true in LateUpdate", true, 1}}) {
    SCOPED_TRACE(c.name);
    bool flag = false;
    int evaluations = 0;
    Outcome out;
    Spawn(Observe(WaitUntil([&] {
                    ++evaluations;
                    return flag;
                  }),
                  &out));
    h.Frames(3);
    EXPECT_EQ(evaluations, 4) << "once at the call, then once per frame";
    // f is the frame the next step runs. Flows resume between Update and LateUpdate: a flag set in
    // Update is seen in f itself, one set in LateUpdate only in f + 1.
    const int64_t f = frame() + 1;
    std::function<void()> setter = [&] {
      if (frame() == f) flag = true;
    };
    (c.inLateUpdate ? hooks->onLateUpdate : hooks->onUpdate) = setter;
    h.Frames(3);
    // The setter refers to flag and f of this loop pass, so the hooks must let go of it before
    // those go out of scope.
    hooks->onUpdate = hooks->onLateUpdate = nullptr;
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.frame, f + c.delay);
    // For Update: 4 earlier tests plus the one in f make 5. For LateUpdate the test in f still
    // fails, and the one in f + 1 makes 6.
    EXPECT_EQ(evaluations, 4 + 1 + static_cast<int>(c.delay)) << "never tested again once true";
  }
}

TEST_F(TaskTest, WaitUntilThatThrowsOnItsThirdEvaluationEndsWithThatError) {
  int evaluations = 0;
  Outcome out;
  const int64_t start = frame();
  Spawn(Observe(WaitUntil([&]() -> bool {
                  if (++evaluations == 3) throw std::runtime_error("condition failed");
                  return false;
                }),
                &out));
  h.Frames(5);
  EXPECT_EQ(out.error, "condition failed");
  // Five frames ran, yet the condition was not tested again after it threw.
  EXPECT_EQ(evaluations, 3);
  EXPECT_EQ(out.frame, start + 2) << "evaluations: at the call, frame f+1, frame f+2";
}

TEST_F(TaskTest, WaitUntilThatThrowsAtTheCallFailsTheTask) {
  Outcome out;
  // The exception is kept in the returned task and surfaces where the task is awaited, so callers
  // need just one place to catch it.
  Task<> wait = WaitUntil([]() -> bool { throw std::runtime_error("at once"); });  // no throw here
  Spawn(Observe(std::move(wait), &out));
  EXPECT_EQ(out.error, "at once");
}

// ---------------------------------------------------------------- Delay

TEST_F(TaskTest, DelayMillisecondsRoundsTheSinglePrecisionProductHalfToEven) {
  struct Case {
    float seconds;
    int64_t ms;
  };
  // The comments give the product as single precision rounds it; the double product would round
  // differently in the rows marked *.
  const Case cases[] = {
      {0.0f, 0},       {0.5f, 500},        {0.7f, 700},  // 700 exactly (double: 699.99998…)
      {0.0004f, 0},                                      // 0.39999998
      {0.0005f, 0},     // 0.5 exactly: even neighbour 0 (* double: 0.50000002… → 1)
      {0.0006f, 1},     // 0.60000002
      {0.0015f, 2},     // 1.5 → 2
      {0.0025f, 2},     // 2.5 → 2 (double: 2.49999994…)
      {0.0125f, 12},    // 12.5 → 12 (* double: 12.50000019… → 13)
      {0.0625f, 62},    // 62.5, exact in both → 62
      {1.2345f, 1234},  // 1234.5 → 1234 (* double: 1234.50005… → 1235)
      {-1.0f, 0},      {std::nanf(""), 0},
  };
  // The last two rows cover input that isn't a length of time: a negative number and NaN both give
  // 0. Converting NaN to an integer is undefined in C++, so it needs an answer of its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(DelayMilliseconds(c.seconds), c.ms);
  }
}

TEST_F(TaskTest, DelayWaitsItsLengthPlusAtMostOneFrame) {
  struct Case {
    const char* name;
    std::vector<double> frames;  // frame lengths, repeated
  };
  const Case cases[] = {
      {"60 fps", {1.0 / 60}},
      {"uneven", {0.007, 0.041, 0.016, 0.1, 0.003, 0.033}},
      {"frame ends exactly on time", {0.25}},
      {"long frames", {0.3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome out;
    const double start = Time::realtimeSinceStartup();
    Spawn(Observe(Delay(0.5f), &out));
    // Together with the end time this brackets the resume. With 0.3 s frames the flow ends at 0.6
    // while the frame before stood at 0.3, still short of 0.5; with 0.25 s frames it ends at
    // exactly 0.5.
    double before = start;  // the clock at the frame before the one that resumed the flow
    // The limit of 1000 frames turns a delay that doesn't end into a failed assertion instead of a
    // hang.
    for (size_t i = 0; !out.ended() && i < 1000; ++i) {
      before = Time::realtimeSinceStartup();
      h.Step(c.frames[i % c.frames.size()]);
    }
    ASSERT_TRUE(out.done);
    // The tolerance absorbs the rounding of many summed frame lengths, which matters most when a
    // frame ends exactly on the deadline.
    EXPECT_GE(out.realtime - start, 0.5 - 1e-9);
    EXPECT_LT(before - start, 0.5 - 1e-9) << "resumed in the first frame at or after 500 ms, not later";
  }
}

TEST_F(TaskTest, DelayStartedInsideUpdateCountsFromThatFrame) {
  Outcome out;
  double start = -1;
  hooks->onUpdate = [&] {
    // The clock read in Update already includes the current frame's 0.02. The next frames end 20,
    // 40 and 60 ms after it, so a 50 ms delay ends at 60.
    start = Time::realtimeSinceStartup();
    Spawn(Observe(Delay(0.05f), &out));
    hooks->onUpdate = nullptr;
  };
  h.Step(0.02);
  EXPECT_FALSE(out.ended());
  h.Step(0.02);
  h.Step(0.02);
  EXPECT_FALSE(out.ended()) << "40 ms";
  h.Step(0.02);
  EXPECT_TRUE(out.done);
  EXPECT_NEAR(out.realtime - start, 0.06, 1e-9);
}

TEST_F(TaskTest, ZeroMillisecondDelaysCompleteAtOnce) {
  // These lengths round to 0 ms, and a delay of 0 ms completes inside Spawn without using a frame.
  for (float seconds : {0.0f, 0.0004f, 0.0005f}) {
    SCOPED_TRACE(seconds);
    Outcome out;
    Spawn(Observe(Delay(seconds), &out));
    EXPECT_TRUE(out.done);
  }
  // 0.0025 s is 2 ms, not 3: done after two frames of 1 ms.
  Outcome out;
  Spawn(Observe(Delay(0.0025f), &out));
  h.Step(0.001);
  EXPECT_FALSE(out.ended());
  h.Step(0.001);
  EXPECT_TRUE(out.done);
}

TEST_F(TaskTest, DelayAwaitedLateCountsFromItsCall) {
  Task<> delay = Delay(0.1f);
  // The 0.1 s pass while nobody awaits the task. The deadline was set by the call, so the later
  // await finds it expired and completes without another frame.
  h.RunFor(0.2);
  Outcome out;
  Spawn(Observe(std::move(delay), &out));
  EXPECT_TRUE(out.done);
}

TEST_F(TaskTest, CanceledDelaySurfacesAsCancellation) {
  {
    SCOPED_TRACE("cancelled before the call");
    CancellationTokenSource cts;
    cts.Cancel();
    Outcome zero, longer;
    // A zero delay would otherwise complete at once, as a success. A token that is already
    // cancelled takes precedence, and both delays end inside Spawn.
    Spawn(Observe(Delay(0, cts.Token()), &zero));
    Spawn(Observe(Delay(1, cts.Token()), &longer));
    EXPECT_TRUE(zero.canceled);
    EXPECT_TRUE(longer.canceled);
  }
  {
    SCOPED_TRACE("cancelled while waiting, from Update");
    CancellationTokenSource cts;
    Outcome out;
    Spawn(Observe(Delay(1, cts.Token()), &out));
    h.RunFor(0.1);
    const int64_t f = frame() + 1;
    hooks->onUpdate = [&] {
      cts.Cancel();
      hooks->onUpdate = nullptr;
    };
    h.Step();
    EXPECT_TRUE(out.canceled);
    EXPECT_EQ(out.frame, f) << "the frame's RunFrame, after the Update that cancelled";
  }
  {
    SCOPED_TRACE("cancelled between frames");
    CancellationTokenSource cts;
    Outcome out;
    Spawn(Observe(Delay(1, cts.Token()), &out));
    h.Step();
    // Cancel() only marks the wait as ended. The flow continues in the next frame, so the code
    // that cancels is not re-entered by the flow it stops.
    cts.Cancel();
    EXPECT_FALSE(out.ended()) << "never resumed inside Cancel()";
    h.Step();
    EXPECT_TRUE(out.canceled);
  }
  {
    SCOPED_TRACE("cancelled after it ended");
    CancellationTokenSource cts;
    Outcome out;
    Spawn(Observe(Delay(0.05f, cts.Token()), &out));
    h.RunFor(0.1);
    ASSERT_TRUE(out.done);
    // The delay has already ended with a result, and a cancellation that comes afterwards must not
    // change that outcome.
    cts.Cancel();
    h.Step();
    EXPECT_TRUE(out.done);
    EXPECT_FALSE(out.canceled);
  }
}

// ---------------------------------------------------------------- CompletionSource

TEST_F(TaskTest, CompletionSourceResumesAwaitersInTheFrameLoop) {
  CompletionSource<int> source;
  Outcome a, b;
  int va = 0, vb = 0;
  // Two flows wait on one source, and a single SetResult has to wake both with the same value.
  Spawn(ObserveValue(source.Task(), &a, &va));
  Spawn(ObserveValue(source.Task(), &b, &vb));
  h.Step();
  EXPECT_FALSE(a.ended());
  // The return value tells whether this call settled the source. The first one does; the later
  // result and cancellation are turned down and leave the 5 in place.
  EXPECT_TRUE(source.SetResult(5));
  EXPECT_FALSE(a.ended()) << "not inside the callback";
  EXPECT_FALSE(source.SetResult(6)) << "the first outcome counts";
  EXPECT_FALSE(source.SetCanceled());
  h.Step();
  EXPECT_TRUE(a.done && b.done);
  EXPECT_EQ(va, 5);
  EXPECT_EQ(vb, 5);

  Outcome late;
  int vl = 0;
  Spawn(ObserveValue(source.Task(), &late, &vl));
  EXPECT_TRUE(late.done) << "awaited after completion: at once";
  EXPECT_EQ(vl, 5);
}

TEST_F(TaskTest, CompletionSourceSetFromATaskResumesInTheSamePass) {
  CompletionSource<> source;
  Outcome waiter;
  Spawn(Observe(source.Task(), &waiter));
  // The source is passed by value: the copy in the coroutine frame shares its state with the
  // test's source, so SetResult on it wakes the waiter.
  auto setter = [](CompletionSource<> s) -> Task<> {
    co_await NextFrame();
    s.SetResult();
  };
  Spawn(setter(source));
  const int64_t f = frame() + 1;
  h.Step();
  // The setter itself resumes in frame f, and the waiter follows in the same frame. The pass
  // therefore has to pick up flows that become ready while it is running.
  EXPECT_TRUE(waiter.done);
  EXPECT_EQ(waiter.frame, f);
}

TEST_F(TaskTest, CompletionSourceErrorsAndCancellation) {
  CompletionSource<> failing, canceled;
  Outcome a, b;
  Spawn(Observe(failing.Task(), &a));
  Spawn(Observe(canceled.Task(), &b));
  EXPECT_TRUE(failing.SetException(std::make_exception_ptr(std::runtime_error("no fill"))));
  EXPECT_TRUE(canceled.SetCanceled());
  // The source is already settled as cancelled, so a late result is refused and the awaiter sees
  // the cancellation.
  EXPECT_FALSE(canceled.SetResult());
  h.Step();
  EXPECT_EQ(a.error, "no fill");
  EXPECT_TRUE(b.canceled);
}

// ---------------------------------------------------------------- cancellation tokens

TEST_F(TaskTest, CancellationCallbacksRunOnceInOrderAndCanBeDisposed) {
  CancellationTokenSource cts;
  CancellationToken token = cts.Token();
  std::vector<int> calls;
  auto r1 = token.Register([&] { calls.push_back(1); });
  // Declared ahead of the second callback so that the callback can refer to it; the real
  // registration is assigned further down, before Cancel() runs.
  CancellationRegistration r3;
  auto r2 = token.Register([&] {
    calls.push_back(2);
    r3.Dispose();  // removes one that has not run yet: it must not run
  });
  r3 = token.Register([&] { calls.push_back(3); });
  auto r4 = token.Register([&] { calls.push_back(4); });
  r4.Dispose();
  EXPECT_FALSE(token.IsCancellationRequested());
  cts.Cancel();
  cts.Cancel();
  EXPECT_TRUE(token.IsCancellationRequested());
  // 3 was disposed by callback 2 while the callbacks were running, and 4 before the cancellation.
  // The second Cancel() adds nothing.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  auto late = token.Register([&] { calls.push_back(5); });
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 5})) << "registered after cancellation: runs at once";
  // A default token belongs to no source, so nothing could cancel it.
  EXPECT_FALSE(CancellationToken().CanBeCanceled());
}

// ---------------------------------------------------------------- WhenAll / WhenAny

Task<int> ValueAfter(float seconds, int value, int* destroyed) {
  // Built when the body starts, not when the task is created, so a task that is dropped before it
  // starts doesn't add to the count.
  Sentinel s{destroyed};
  co_await Delay(seconds);
  co_return value;
}

Task<> FailAfter(float seconds, std::string message) {
  co_await Delay(seconds);
  throw std::runtime_error(message);
}

TEST_F(TaskTest, WhenAllWaitsForAllAndKeepsTheOrder) {
  int destroyed = 0;
  std::vector<Task<int>> tasks;
  // The lengths make the tasks finish in the order 2, 3, 1, so the expected 1, 2, 3 can only come
  // from their position in the vector.
  tasks.push_back(ValueAfter(0.3f, 1, &destroyed));
  tasks.push_back(ValueAfter(0.1f, 2, &destroyed));
  tasks.push_back(ValueAfter(0.2f, 3, &destroyed));
  Outcome out;
  std::vector<int> values;
  const double start = Time::realtimeSinceStartup();
  Spawn(ObserveValue(WhenAll(std::move(tasks)), &out, &values));
  h.RunFor(0.25);
  EXPECT_FALSE(out.ended());
  h.RunFor(0.1);
  ASSERT_TRUE(out.done);
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  EXPECT_GE(out.realtime - start, 0.3 - 1e-9);
  EXPECT_EQ(destroyed, 3);
}

Task<> MixedAll(Outcome* out, int* a, std::string* b, int* destroyed) {
  auto text = [](float s) -> Task<std::string> {
    co_await Delay(s);
    co_return "text";
  };
  // A task without a result still takes a place in the tuple, so three names are needed for three
  // tasks although the middle one holds nothing of use.
  auto [x, unit, y] = co_await WhenAll(ValueAfter(0.1f, 9, destroyed), NextFrame(), text(0.2f));
  (void)unit;
  *a = x;
  *b = y;
  Record(out);
  out->done = true;
}

TEST_F(TaskTest, WhenAllOfMixedTypes) {
  Outcome out;
  int a = 0, destroyed = 0;
  std::string b;
  Spawn(MixedAll(&out, &a, &b, &destroyed));
  h.RunFor(0.3);
  EXPECT_TRUE(out.done);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, "text");
}

TEST_F(TaskTest, WhenAllWithFailuresWaitsForAllThenThrowsTheFirstInOrder) {
  int destroyed = 0;
  Outcome out;
  auto slow = [](int* d) -> Task<> { co_await ValueAfter(0.4f, 0, d); };
  Spawn(
      Observe(WhenAll(FailAfter(0.2f, "second"), FailAfter(0.1f, "first-to-fail"), slow(&destroyed)), &out));
  // At 0.3 s both failures have happened, at 0.1 and 0.2, but the slow task runs until 0.4. The
  // error reported in the end is that of the first failed argument, not of the task that failed
  // earliest.
  h.RunFor(0.3);
  EXPECT_FALSE(out.ended()) << "still waiting for the slow one";
  h.RunFor(0.2);
  EXPECT_EQ(out.error, "second");
  EXPECT_EQ(destroyed, 1);
}

// A call that ends when its source is set (or never), reporting whether its frame was destroyed.
Task<int> Call(CompletionSource<int> reply, int* destroyed) {
  Sentinel s{destroyed};
  co_return co_await reply.Task();
}

// Both racers are passed as temporaries, so the race owns them and the loser is destroyed with it.
// RaceNamed shows the other case, where the caller keeps the task.
Task<> RaceOwned(CompletionSource<int> reply, int* destroyed, size_t* winner, Outcome* out) {
  *winner = co_await WhenAny(Call(reply, destroyed), Delay(2));
  Record(out);
  out->done = true;
}

TEST_F(TaskTest, WhenAnyRaceAgainstADelayBothWays) {
  {
    SCOPED_TRACE("the call wins");
    CompletionSource<int> reply;
    int destroyed = 0;
    // No racer has index 99, so a race that hasn't ended can't be mistaken for one with a winner.
    size_t winner = 99;
    Outcome out;
    Spawn(RaceOwned(reply, &destroyed, &winner, &out));
    h.RunFor(1);
    reply.SetResult(1);
    const int64_t f = frame() + 1;
    h.Step();
    EXPECT_TRUE(out.done);
    EXPECT_EQ(winner, 0u);
    EXPECT_EQ(out.frame, f) << "in the first RunFrame after the reply";
    h.RunFor(2);  // the abandoned delay must not resume anything
    EXPECT_EQ(h.world().tasks().RunningCount(), 0u);
  }
  {
    SCOPED_TRACE("the delay wins");
    CompletionSource<int> reply;
    int destroyed = 0;
    size_t winner = 99;
    Outcome out;
    const double start = Time::realtimeSinceStartup();
    Spawn(RaceOwned(reply, &destroyed, &winner, &out));
    // Stops short of the 2 s delay; the further 0.2 s take the clock past it.
    h.RunFor(1.9);
    EXPECT_FALSE(out.ended());
    h.RunFor(0.2);
    EXPECT_TRUE(out.done);
    EXPECT_EQ(winner, 1u);
    EXPECT_GE(out.realtime - start, 2 - 1e-9);
    EXPECT_EQ(destroyed, 1) << "the losing call is abandoned: its frame is destroyed";
    EXPECT_TRUE(reply.SetResult(3)) << "a late reply is accepted and goes nowhere";
    h.Step();
    EXPECT_EQ(h.world().tasks().RunningCount(), 0u);
  }
}

Task<> RaceNamed(CompletionSource<int> reply, int* destroyed, size_t* winner, int* late, Outcome* out) {
  // A named task stays owned by this frame and is only lent to the race. Losing therefore doesn't
  // destroy it, and it can be awaited again below.
  Task<int> call = Call(reply, destroyed);
  *winner = co_await WhenAny(call, Delay(1));
  *late = co_await call;  // the named loser ran on; wait for its answer after all
  Record(out);
  out->done = true;
}

TEST_F(TaskTest, WhenAnyLeavesANamedLoserRunning) {
  CompletionSource<int> reply;
  int destroyed = 0, late = 0;
  size_t winner = 99;
  Outcome out;
  Spawn(RaceNamed(reply, &destroyed, &winner, &late, &out));
  h.RunFor(1.5);
  EXPECT_EQ(winner, 1u);
  // The delay won after 1 s, yet the call's frame is still there, waiting for its reply.
  EXPECT_EQ(destroyed, 0);
  EXPECT_FALSE(out.ended());
  reply.SetResult(17);
  h.Step();
  EXPECT_TRUE(out.done);
  EXPECT_EQ(late, 17);
}

TEST_F(TaskTest, WhenAnyThrowsTheWinnersError) {
  Outcome out;
  auto race = [](Outcome* o) -> Task<> {
    try {
      co_await WhenAny(FailAfter(0.1f, "validation failed"), Delay(2));
    } catch (const std::exception& e) {
      o->error = e.what();
    }
  };
  Spawn(race(&out));
  h.RunFor(0.2);
  EXPECT_EQ(out.error, "validation failed");
  // A task that is already complete wins at once, and the later ones are not started.
  size_t winner = 99;
  std::vector<std::string> log;
  auto instant = [](size_t* w, std::vector<std::string>* l) -> Task<> {
    *w = co_await WhenAny(Delay(0), Steps(l));
  };
  Spawn(instant(&winner, &log));
  // Delay(0) is complete before the race looks at the second task. As tasks are lazy, Steps has
  // then not run a line, and the log stays empty.
  EXPECT_EQ(winner, 0u);
  EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------- Spawn and owners

Task<> CountFrames(int* count, int* destroyed) {
  Sentinel s{destroyed};
  // The loop has no exit of its own, so this flow ends only when its frame is destroyed, which the
  // sentinel reports.
  for (;;) {
    co_await NextFrame();
    ++*count;
  }
}

TEST_F(TaskTest, TaskOfADestroyedOwnerNeverResumes) {
  auto* owner = GameObject::Create("owner")->AddComponent<Hooks>();
  int count = 0, destroyed = 0;
  Spawn(owner, CountFrames(&count, &destroyed));
  h.Frames(3);
  EXPECT_EQ(count, 3);
  Destroy(&owner->gameObject());
  h.Step();  // the task still runs in this frame; the owner goes at its end, and its frames with it
  EXPECT_EQ(count, 4);
  EXPECT_EQ(destroyed, 1) << "its frame was destroyed with the owner";
  h.Frames(3);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(h.world().tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, TaskOfADestroyedOwnerWaitingOnACallbackNeverResumes) {
  auto* owner = GameObject::Create("owner");
  CompletionSource<int> reply;
  int destroyed = 0, value = 0;
  Outcome out;
  Spawn(Ref<GameObject>(owner), ObserveValue(Call(reply, &destroyed), &out, &value));
  // DestroyNow doesn't wait for the end of a frame. The observer's frame goes with its owner and
  // takes the nested Call frame along, so the reply that follows finds nobody to resume.
  h.world().DestroyNow(owner);
  reply.SetResult(1);
  h.Frames(2);
  EXPECT_FALSE(out.ended());
  EXPECT_EQ(destroyed, 1);
}

TEST_F(TaskTest, SpawnWithAnOwnerAlreadyGoneStartsNothing) {
  auto* owner = GameObject::Create("owner");
  Ref<GameObject> ref(owner);
  h.world().DestroyNow(owner);
  std::vector<std::string> log;
  // Spawn normally runs a body up to its first suspension. With the owner gone even that part must
  // not run, and the handle reports a task that isn't running.
  TaskHandle handle = Spawn(ref, Steps(&log));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TaskTest, HandleCancelsASuspendedTaskAtOnce) {
  int count = 0, destroyed = 0;
  TaskHandle handle = Spawn(CountFrames(&count, &destroyed));
  h.Step();
  EXPECT_TRUE(handle.IsRunning());
  // The task is suspended, so its frame can be destroyed inside this call: the sentinel has
  // counted before another step is made.
  handle.Cancel();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(destroyed, 1);
  h.Step();
  EXPECT_EQ(count, 1);
}

Task<> CancelsItself(TaskHandle* self, std::vector<std::string>* log, int* destroyed) {
  Sentinel s{destroyed};
  // Suspending first matters: the handle that self points to is assigned only once Spawn has
  // returned, and Spawn returns at this suspension.
  co_await NextFrame();
  // The frame being executed can't be destroyed under its own feet. The cancellation takes effect
  // at the next suspension, so the log line after it is still written and "never" is not.
  self->Cancel();
  log->push_back("still running until it suspends");
  co_await NextFrame();
  log->push_back("never");
}

TEST_F(TaskTest, TaskCancelledWhileRunningStopsAtItsNextSuspension) {
  TaskHandle handle;
  std::vector<std::string> log;
  int destroyed = 0;
  handle = Spawn(CancelsItself(&handle, &log, &destroyed));
  h.Frames(3);
  EXPECT_EQ(log, std::vector<std::string>{"still running until it suspends"});
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TaskTest, ErrorThatEscapesASpawnedTaskIsLogged) {
  LogCapture capture;
  auto* owner = GameObject::Create("popup");
  auto fails = []() -> Task<> {
    co_await NextFrame();
    throw std::runtime_error("reward missing");
  };
  auto givesUp = [](CancellationToken token) -> Task<> { co_await Delay(1, token); };
  CancellationTokenSource cts;
  cts.Cancel();
  Spawn(owner, fails());
  // The token is already cancelled, so this task ends inside Spawn. The error count is still 0
  // afterwards, because a cancellation is logged at another level.
  Spawn(givesUp(cts.Token()));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  h.Step();
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("reward missing"));
  EXPECT_TRUE(capture.Contains("\"popup\"")) << "names the owner";
  EXPECT_TRUE(capture.Contains("cancellation")) << "a cancellation is noted, not as an error";
}

// ---------------------------------------------------------------- deep chains and teardown

uintptr_t gLeafStack = 0;
// Filled in once the whole chain has returned, while the address above is taken at its deepest
// point. The pair covers both directions: awaiting downwards and completing upwards.
uintptr_t gTopStack = 0;

Task<int> Chain(int depth, bool suspendAtLeaf) {
  if (depth == 0) {
    if (suspendAtLeaf) co_await NextFrame();
    // Gives the stack address of the function currently running the coroutine, not the address of
    // the coroutine's own frame, so it shows how far nested calls have pushed the stack.
    gLeafStack = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    co_return 0;
  }
  int below = co_await Chain(depth - 1, suspendAtLeaf);
  // Adds one per level above the leaf's 0, so a result equal to the depth proves that every level
  // ran to its end.
  co_return below + 1;
}

Task<> TopOfChain(int depth, bool suspendAtLeaf, int* result) {
  *result = co_await Chain(depth, suspendAtLeaf);
  gTopStack = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

TEST_F(TaskTest, DeepChainsOfAwaitsRunInConstantStack) {
  constexpr int kDepth = 10000;
  // Without symmetric transfer each level would add at least a call frame (~100 bytes or more):
  // 10,000 levels would be a megabyte and more.
  constexpr uintptr_t kBound = 64 * 1024;
  for (bool suspend : {false, true}) {
    SCOPED_TRACE(suspend ? "leaf suspends" : "all synchronous");
    int result = -1;
    // Reset for each pass, so an address that isn't recorded leaves a difference of the whole base
    // address and fails the bound.
    gLeafStack = gTopStack = 0;
    const auto base = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    Spawn(TopOfChain(kDepth, suspend, &result));
    h.Step();
    ASSERT_EQ(result, kDepth);
    // The subtraction is unsigned and counts on a stack growing towards lower addresses; an
    // address above base would wrap to a huge number and fail.
    EXPECT_LT(base - gLeafStack, kBound);
    EXPECT_LT(base - gTopStack, kBound);
  }
  // Cancelled while 10,000 frames deep: they are destroyed, inner ones first, leaving nothing behind.
  int result = -1;
  TaskHandle deep = Spawn(TopOfChain(kDepth, true, &result));
  deep.Cancel();
  h.Step();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(h.world().tasks().RunningCount(), 0u);
}

// Doesn't use the fixture, because the harness has to be destroyed halfway through the test.
TEST(TaskWorldTest, WorldDestroyedWhileTasksAreSuspended) {
  CompletionSource<int> reply;
  CancellationTokenSource cts;
  int destroyed = 0, count = 0;
  // Handles, source and token source are declared outside the block so that they outlive the world
  // and can be used once it is gone.
  TaskHandle h1, h2, h3;
  {
    testkit::Harness h;
    h.world().scenes().Register("Main", 0, [](Scene&) {});
    h.world().scenes().LoadScene("Main");
    auto* owner = GameObject::Create("owner");
    h1 = Spawn(owner, CountFrames(&count, &destroyed));
    // The lambda captures nothing and gets what it needs as parameters. Parameters are copied into
    // the coroutine frame, whereas captures would live in the closure, a temporary that is gone
    // after this statement.
    h2 = Spawn([](CompletionSource<int> r, int* d) -> Task<> { co_await Call(r, d); }(reply, &destroyed));
    h3 = Spawn([](CancellationToken t, int* d) -> Task<> {
      // After two frames the flow is still in this first wait, so the sentinel to be counted sits
      // one frame deeper than the spawned task.
      co_await ValueAfter(5, 0, d);
      co_await Delay(5, t);
    }(cts.Token(), &destroyed));
    h.Frames(2);
    EXPECT_EQ(h.world().tasks().RunningCount(), 3u);
  }
  // One for each spawned flow. None of them had ended, so the counts come from the destruction of
  // the world.
  EXPECT_EQ(destroyed, 3);
  EXPECT_FALSE(h1.IsRunning() || h2.IsRunning() || h3.IsRunning());
  // The callbacks of the outside world may still fire; nobody is waiting any more.
  EXPECT_TRUE(reply.SetResult(1));
  cts.Cancel();
  h1.Cancel();
}

}  // namespace

namespace {
// A local whose destructor looks at the component that owns the flow, as RAII guards in game flows do.
struct OwnerProbe {
  Ref<Component> owner;
  bool* ownerAliveAtUnwind;
  // Runs while the coroutine frame is being destroyed. The Ref reads false once its component is
  // gone, so it records whether the owner still existed at that moment.
  ~OwnerProbe() { *ownerAliveAtUnwind = static_cast<bool>(owner); }
};

Task<> HoldProbeForever(Component* owner, bool* ownerAliveAtUnwind) {
  OwnerProbe probe{owner, ownerAliveAtUnwind};
  // The condition stays false, so destroying the frame is the only way this flow ends.
  co_await WaitUntil([] { return false; });
}

TEST(TaskOwnership, FramesOfADestroyedOwnerEndBeforeTheOwnerIsDeleted) {
  for (bool destroyWholeObject : {true, false}) {
    testkit::Harness h;
    auto* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Component>();
    // Starts as false, so the test also fails when the probe's destructor doesn't run.
    bool aliveAtUnwind = false;
    // The owner is passed twice: to Spawn, which ties the task's life to it, and to the flow,
    // whose probe watches it.
    Spawn(owner, HoldProbeForever(owner, &aliveAtUnwind));
    h.Step();
    if (destroyWholeObject)
      Destroy(go);
    else
      Destroy(owner);
    h.Step();
    EXPECT_TRUE(aliveAtUnwind) << (destroyWholeObject ? "object" : "component");
  }
}
}  // namespace
