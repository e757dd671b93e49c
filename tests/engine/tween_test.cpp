/*
 * Tests the ease curves and the tween engine built on them: start values, delays, loops,
 * sequences, kills, callbacks and awaiting. The ease tests call EvaluateEase directly. The tween
 * tests share a fixture that loads a scene with two objects and advances a harness by hand, so a
 * test makes a tween, runs a chosen number of frames and compares the transform with a value
 * worked out on paper. Frame steps are binary fractions, which lets many checks demand exact
 * times. A tween moves only when frames run or when it is completed by hand, so the order of Run
 * calls and edits matters.
 */
#include "platform/engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ease.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/task.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/time.h"

using namespace engine;

namespace {

// ---------------------------------------------------------------- eases

struct EaseCase {
  Ease ease;
  // Doubles as the number of flashes when the curve is Flash; the back curves use it as the size
  // of their swing past the end.
  float overshoot;
  float t;
  float expected;
};

TEST(EaseTest, ValuesMatchTheStandardCurves) {
  // Each expected number can be worked by hand. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
  // OutBack with overshoot 0.5 at 0.8 is 0.04 * (1.5 * -0.2 + 0.5) + 1 = 1.008, which is above 1
  // because the curve swings past its end before it settles.
  const EaseCase cases[] = {
      {Ease::Linear, kDefaultOvershoot, 0.3f, 0.3f},
      {Ease::OutQuad, kDefaultOvershoot, 0.25f, 0.4375f},
      {Ease::OutQuad, kDefaultOvershoot, 0.5f, 0.75f},
      {Ease::OutExpo, kDefaultOvershoot, 0.5f, 0.96875f},  // 1 - 2^-5
      {Ease::OutExpo, kDefaultOvershoot, 0.9f, 1 - std::exp2(-9.f)},
      {Ease::OutBack, kDefaultOvershoot, 0.5f, 1.0876975f},  // 0.25 * (-2.70158 / 2 + 1.70158) + 1
      {Ease::OutBack, 0.5f, 0.5f, 0.9375f},                  // the tile fall's small bounce
      {Ease::OutBack, 0.5f, 0.8f, 1.008f},                   // past the end before settling
      {Ease::InOutSine, kDefaultOvershoot, 0.25f, 0.14644661f},
      {Ease::InOutSine, kDefaultOvershoot, 0.5f, 0.5f},
      {Ease::OutBounce, kDefaultOvershoot, 0.25f, 0.47265625f},
      {Ease::OutBounce, kDefaultOvershoot, 0.5f, 0.765625f},
      {Ease::OutBounce, kDefaultOvershoot, 0.9f, 0.98812497f},
      {Ease::Unset, kDefaultOvershoot, 0.5f, 0.75f},  // the default curve
      {Ease::INTERNAL_Zero, kDefaultOvershoot, 0.f, 1.f},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.overshoot), c.expected, 1e-5)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  // EXPECT_EQ rather than a tolerance: the plain formula would stop at about 0.99902 and leave a
  // finished tween slightly short of its target.
  EXPECT_EQ(EvaluateEase(Ease::OutExpo, 1), 1.f) << "exactly at the end, not 1 - 2^-10";
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndKeepsItsStoredNumber) {
  // Walks the numeric range 1 to 31, so it relies on the enum having no gaps there. The flash
  // curves lie above that range and are checked apart, since their end value depends on the number
  // of flashes.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-6) << "ease " << i;
    EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-6) << "ease " << i;
  }
  // An odd number of flashes ends lit, an even one dark.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 1, 3), 1, 1e-6);
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 1, 2), 0, 1e-6);
  // With two flashes the halfway point is the peak of the light, between a dark start and a dark
  // end.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 2), 1, 1e-6);

  // These numbers are pinned because they are stored outside the code: inserting or reordering an
  // enumerator would change the meaning of values already saved.
  const std::pair<Ease, int> stored[] = {
      {Ease::Unset, 0},    {Ease::Linear, 1},       {Ease::OutQuad, 6},     {Ease::OutExpo, 18},
      {Ease::OutBack, 27}, {Ease::InOutBounce, 31}, {Ease::InOutFlash, 35}, {Ease::INTERNAL_Custom, 37}};
  for (auto [ease, number] : stored) EXPECT_EQ(static_cast<int>(ease), number);
}

// ---------------------------------------------------------------- tweens

// Runs a function in its Update once, to make tweens from inside a frame.
class Spawner : public Component {
 public:
  std::function<void()> action;

 protected:
  void Update() override {
    // The action is moved into a local and the member cleared before the call. A moved-from
    // std::function has no specified content, so without the reset a later Update might run it
    // again; clearing first also lets the action install a new one.
    if (auto f = std::move(action)) {
      action = nullptr;
      f();
    }
  }
};

class TweenTest : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so both objects start from their default
  // transforms. The scene must be loaded before the objects are created, and its builder is empty
  // so that nothing else is in it.
  void SetUp() override {
    h.world().scenes().Register("S", 0, [](Scene&) {});
    h.world().scenes().LoadScene("S");
    box = GameObject::Create("box");
    other = GameObject::Create("other");
    rt = &box->transform();
    otherRt = &other->transform();
  }
  // Steps frames of `dt` (binary fractions, so times add up exactly) and keeps the test's clock.
  void Run(double seconds, double dt = 0.125) {
    // The 1e-9 slack keeps a sum that falls a hair short of the target from adding one more frame.
    // Run(0.625) with the default step makes exactly five frames; a length that is not a multiple
    // of dt is rounded up to whole frames.
    for (double done = 0; done + 1e-9 < seconds; done += dt) {
      // The clock moves before the step, so a callback fired inside the frame reads the time at
      // that frame's end. The first frame therefore logs 0.125, not 0.
      now += dt;
      h.Step(dt);
    }
  }

  testkit::Harness h;
  GameObject* box = nullptr;
  GameObject* other = nullptr;
  // Plain pointers into the two objects; they dangle once the object is destroyed, so a test that
  // calls Destroy(box) must not read rt afterwards.
  RectTransform* rt = nullptr;
  RectTransform* otherRt = nullptr;
  double now = 0;
};

TEST_F(TweenTest, ReadsItsStartWhenItFirstAdvancesAndFinishesWithOneCompleteThenKill) {
  std::vector<std::string> calls;
  Tween t = DOAnchorPosX(rt, 100, 1)
                .SetEase(Ease::Linear)
                .OnUpdate([&] { calls.push_back("update"); })
                .OnComplete([&] { calls.push_back("complete"); })
                .OnKill([&] { calls.push_back("kill"); });
  // The start is read at the first advance, so the tween goes from 20 to 100: 20 + 80 * 0.25 = 40
  // after a quarter second, and 20 + 80 * 0.875 = 90 later. Had it read 0 when it was made, the
  // first check would see 25.
  rt->anchoredPosition.x = 20;  // after the tween was made, before it ran
  Run(0.25);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 40);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
  Run(0.625);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 90);
  EXPECT_TRUE(t.IsPlaying());
  Run(0.125);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  ASSERT_GE(calls.size(), 3u);
  // Only the last three calls are compared, because the number of updates before them depends on
  // the frame step.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"update", "complete", "kill"}));
  // Keeps running after the end to show that completion does not fire a second time.
  Run(0.5);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
}

TEST_F(TweenTest, TweenMadeDuringAFrameFirstMovesInTheNextFrame) {
  auto* spawner = box->AddComponent<Spawner>();
  Tween t;
  // The tween is made inside Update, partway through a frame. It must not be charged for that
  // frame's 0.25 s; the next frame gives 80 * 0.25 = 20.
  spawner->action = [&] { t = DOAnchorPosY(rt, 80, 1).SetEase(Ease::Linear); };
  Run(0.25, 0.25);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(rt->anchoredPosition.y, 0) << "the frame's time passed before the tween existed";
  Run(0.25, 0.25);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 20);
}

TEST_F(TweenTest, DelayPassesOnceBeforeTheFirstLoopAndDefersTheStartValue) {
  Tween t = DOAnchorPosX(rt, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2);
  Run(0.25);
  rt->anchoredPosition.x = 4;  // still in the delay: the tween reads this as its start
  // The clock is now at 0.75 s, which is 0.5 s of delay and 0.25 s of movement: 4 + (10 - 4) *
  // 0.25 = 5.5. Elapsed leaves the delay out, so it reads 0.25.
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 5.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
  // 1.25 s of movement is 0.25 s into the second loop. A repeated delay would have left the value
  // elsewhere; the restarted loop also begins again from 4, not from 10.
  Run(1.0);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 5.5f) << "second loop, no second delay";
  Run(0.75);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 10);
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  Ease ease;
  // Values expected after 0.25 s and 1.25 s, the same point of the first and the second loop, and
  // after the last loop has finished.
  float at0_25, at1_25, atEnd;
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, 3, Ease::Linear, 2.5f, 2.5f, 10},
      {"yoyo", LoopType::Yoyo, 2, Ease::Linear, 2.5f, 7.5f, 0},
      // The way back plays the curve backwards in time: at 0.25 s into it the value is where the way
      // out was at 0.75 s.
      {"yoyo eased", LoopType::Yoyo, 2, Ease::OutQuad, 4.375f, 9.375f, 0},
      {"yoyo odd", LoopType::Yoyo, 3, Ease::Linear, 2.5f, 7.5f, 10},
      {"incremental", LoopType::Incremental, 3, Ease::Linear, 2.5f, 12.5f, 30},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    rt->anchoredPosition = {0, 0};
    bool completed = false;
    Tween t = DOAnchorPosX(rt, 10, 1).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] {
      completed = true;
    });
    Run(0.25);
    EXPECT_NEAR(rt->anchoredPosition.x, c.at0_25, 1e-4);
    Run(1.0);
    EXPECT_NEAR(rt->anchoredPosition.x, c.at1_25, 1e-4);
    // Brings the total to loops + 0.25 seconds, a quarter second past the end, so atEnd is the
    // value the tween leaves behind and not one passed on the way.
    Run(c.loops - 1.0);
    EXPECT_NEAR(rt->anchoredPosition.x, c.atEnd, 1e-4);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCannotBeCompleted) {
  bool completed = false, killed = false;
  Tween t = DOAnchorPosX(rt, 10, 0.5f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&] { completed = true; })
                .OnKill([&] { killed = true; });
  // 10.25 s is twenty full loops of 0.5 s plus 0.25 s. The twenty-first loop runs outwards again,
  // so the value is halfway at 5. Elapsed() counts all loops, Elapsed(false) only the current one.
  Run(10.25);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FLOAT_EQ(t.Elapsed(), 10.25f);
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 5);
  // An endless tween has no final state to jump to, so Complete leaves it running, and Kill(true)
  // ends it without firing OnComplete.
  t.Complete();
  EXPECT_TRUE(t.IsActive());
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, PausedTweenStaysTweeningAndResumesWhereItStopped) {
  Tween t = DOAnchorPosX(rt, 100, 1).SetEase(Ease::Linear);
  bool ended = false;
  t.WhenEnded([&](bool) { ended = true; });
  Run(0.25);
  t.Pause();
  // Five seconds pass, far more than the tween's length, yet its own clock stays at 0.25 s. After
  // Play it needs exactly the remaining 0.75 s.
  Run(5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 25);
  EXPECT_TRUE(DOTween::IsTweening(rt));
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_FALSE(ended);
  t.Play();
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 75);
  Run(0.25);
  EXPECT_FALSE(DOTween::IsTweening(rt));
  EXPECT_TRUE(ended);
}

TEST_F(TweenTest, KillByTargetCountsAndEndsOnlyThatTargetsTweens) {
  int completes = 0, kills = 0;
  // Returns the handle from the chain so that a caller can keep it. The sequence below is not
  // counted this way, which is why three tweens are killed but only two kill callbacks run.
  auto count = [&](Tween t) { return t.OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }); };
  count(DOScale(rt, 2, 1));
  count(DOAnchorPos(rt, {50, 50}, 1));
  // The nested tween acts on otherRt, but the sequence is given rt as its target, so it must die
  // with rt and must not be counted in the later Kill(otherRt).
  Sequence targeted = DOTween::Sequence().Append(DOSizeDelta(otherRt, {10, 10}, 1)).SetTarget(rt);
  Tween onOther = count(DOAnchorPosX(otherRt, 100, 1).SetEase(Ease::Linear));
  Run(0.25);

  EXPECT_EQ(DOTween::Kill(rt), 3) << "the sequence counts through its own target";
  EXPECT_EQ(kills, 2);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(targeted.IsActive());
  EXPECT_FALSE(DOTween::IsTweening(rt));
  EXPECT_EQ(DOTween::Kill(rt), 0);
  Run(0.25);
  EXPECT_FLOAT_EQ(otherRt->anchoredPosition.x, 50);

  EXPECT_EQ(DOTween::Kill(otherRt, true), 1);
  EXPECT_FLOAT_EQ(otherRt->anchoredPosition.x, 100) << "completed before it was killed";
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(onOther.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCompletingThem) {
  int completes = 0, kills = 0;
  Tween alone = DOScale(rt, 2, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Tween paused = DOAnchorPosX(rt, 50, 1).OnKill([&] { ++kills; });
  // A paused tween does not advance, so it must be found dead by a check on its target and not by
  // its own progress.
  paused.Pause();
  Tween nestedOnBox = DOAnchorPosY(rt, 100, 0.5f).OnKill([&] { ++kills; });
  bool seqDone = false;
  Sequence seq = DOTween::Sequence()
                     .Append(DOAnchorPosX(otherRt, 100, 0.5f).SetEase(Ease::Linear))
                     .Append(nestedOnBox)
                     .Append(DOAnchorPosY(otherRt, 100, 0.5f).SetEase(Ease::Linear))
                     .OnComplete([&] { seqDone = true; });
  Run(0.125);
  Destroy(box);
  EXPECT_TRUE(alone.IsActive()) << "destruction waits for the end of the frame";
  // The clock reaches 0.375 s. The two free tweens on the box are gone, while the nested one, due
  // to start at 0.5 s, has not yet been reached and so has not fired its OnKill.
  Run(0.25);
  EXPECT_FALSE(alone.IsActive());
  EXPECT_FALSE(paused.IsActive());
  EXPECT_EQ(kills, 2);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(seq.IsActive());
  Run(0.5);
  EXPECT_FALSE(nestedOnBox.IsActive()) << "dropped out of its sequence when its turn came";
  EXPECT_EQ(kills, 3);
  // Brings the clock to 1.5 s, the full length of the three appended tweens, so the last one has
  // had time to finish even though the middle one lost its target.
  Run(0.625);
  EXPECT_TRUE(seqDone) << "the rest of the sequence played on";
  EXPECT_FLOAT_EQ(otherRt->anchoredPosition.x, 100);
  EXPECT_FLOAT_EQ(otherRt->anchoredPosition.y, 100);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  Time::SetTimeScale(0);
  Tween scaled = DOAnchorPosX(rt, 100, 1);
  // SetUpdate(true) puts the tween on unscaled time. Halfway through, OutBack with overshoot 0.5
  // gives 0.9375, hence 93.75.
  Tween unscaled = DOAnchorPosY(rt, 100, 1).SetUpdate(true).SetEase(Ease::OutBack, 0.5f);
  Run(0.5);
  EXPECT_NEAR(rt->anchoredPosition.y, 93.75f, 1e-3);
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 100);
  EXPECT_FALSE(unscaled.IsActive());
  EXPECT_EQ(rt->anchoredPosition.x, 0);
  EXPECT_TRUE(scaled.IsPlaying());
  // With the scale back at 1 the other tween needs its whole second: none of its duration was used
  // up while time stood still.
  Time::SetTimeScale(1);
  Run(1);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresOnCompleteOnce) {
  int completes = 0, kills = 0;
  Tween t = DOAnchorPosX(rt, 100, 1).SetDelay(3).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  t.Pause();
  Run(0.25);
  // Completing works on a paused tween that is still inside its three-second delay. The later
  // Complete and Kill(true) find it already ended and must fire nothing more.
  t.Complete();
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  t.Complete();
  t.Kill(true);
  Run(0.25);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);

  Tween yoyo = DOAnchorPosY(rt, 100, 1).SetLoops(2, LoopType::Yoyo);
  Run(0.25);
  // Kill(true) goes to the state after all the loops, not to the end of the current one.
  yoyo.Kill(true);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0) << "two yoyo loops end where they began";
}

TEST_F(TweenTest, CompletingASequenceRunsItsCallbacksOnlyWhenAsked) {
  for (bool withCallbacks : {false, true}) {
    SCOPED_TRACE(withCallbacks);
    rt->anchoredPosition = {0, 0};
    int callbacks = 0, completes = 0;
    Sequence seq = DOTween::Sequence()
                       .Append(DOAnchorPosX(rt, 100, 1))
                       .AppendCallback([&] { ++callbacks; })
                       .Append(DOAnchorPosY(rt, 50, 1))
                       .OnComplete([&] { ++completes; });
    Run(0.25);
    // Both moves land on their end values, although the second had not started. The flag governs
    // only callbacks placed on the timeline; OnComplete fires either way.
    seq.Complete(withCallbacks);
    EXPECT_EQ(rt->anchoredPosition, (Vec2{100, 50}));
    EXPECT_EQ(callbacks, withCallbacks ? 1 : 0);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(seq.IsActive());
  }
}

// ---------------------------------------------------------------- sequences

TEST_F(TweenTest, SequenceFiresIntervalAndCallbacksInOrderAtTheirTimes) {
  std::vector<std::pair<std::string, double>> log;
  // The label is copied because it is a parameter that is gone once mark returns, while now is
  // read when the callback runs. The log therefore holds the time of firing, not of building.
  auto mark = [&](std::string what) { return [&, what] { log.emplace_back(what, now); }; };
  Sequence seq = DOTween::Sequence()
                     .Append(DOAnchorPosX(rt, 100, 0.5f).SetEase(Ease::Linear).OnComplete(mark("first")))
                     .AppendInterval(0.25f)
                     .AppendCallback(mark("callback"))
                     .Append(DOAnchorPosX(rt, 200, 0.5f).SetEase(Ease::Linear))
                     .InsertCallback(0.25f, mark("inserted"))
                     .InsertCallback(0, mark("start"))
                     .OnComplete(mark("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  Run(0.625);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100) << "in the interval";
  // The clock is at 1.0 s, halfway through the second move, which runs from 0.75 to 1.25 s: 100 +
  // 100 * 0.5 = 150.
  Run(0.375);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 150) << "the second move starts where the first ended";
  Run(0.5);
  // Callbacks fire by their place in time, not by the order in which they were added: the one
  // inserted last, at time 0, comes first. Exact comparison of the times works because every step
  // is a binary fraction.
  const std::vector<std::pair<std::string, double>> expected = {
      {"start", 0.125}, {"inserted", 0.25}, {"first", 0.5}, {"callback", 0.75}, {"done", 1.25}};
  EXPECT_EQ(log, expected);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 200);
}

TEST_F(TweenTest, JoinInsertAndPrependPlaceTweensOnTheTimeline) {
  // Join starts the scale together with the tween appended before it. The insert covers 0.25 to
  // 0.75 s and ends inside the timeline, so the length stays 1 + 0.5 = 1.5 s.
  Sequence seq = DOTween::Sequence()
                     .Append(DOAnchorPosX(rt, 100, 1).SetEase(Ease::Linear))
                     .Join(DOScale(rt, 2, 1).SetEase(Ease::Linear))
                     .Append(DOAnchorPosY(rt, 50, 0.5f).SetEase(Ease::Linear))
                     .Insert(0.25f, DOSizeDelta(rt, {200, 200}, 0.5f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 50);
  EXPECT_FLOAT_EQ(rt->localScale.x, 1.5f) << "joined: in step with the move";
  // The size tween is halfway at 0.5 s because it started at 0.25 s: 100 + (200 - 100) * 0.5 =
  // 150.
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, 150);
  EXPECT_EQ(rt->anchoredPosition.y, 0);
  Run(0.75);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 25);

  // Prepend pushes what is already there back by its own length: the scale fills 0 to 0.5 s and
  // the move now runs from 0.5 to 1.5 s.
  Sequence prepended = DOTween::Sequence()
                           .Append(DOAnchorPosX(otherRt, 100, 1).SetEase(Ease::Linear))
                           .Prepend(DOScale(otherRt, 3, 0.5f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(prepended.Duration(), 1.5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(otherRt->localScale.x, 3);
  EXPECT_EQ(otherRt->anchoredPosition.x, 0);
  Run(0.5);
  EXPECT_FLOAT_EQ(otherRt->anchoredPosition.x, 50);
}

TEST_F(TweenTest, SequenceLoopsRewindOrMirrorTheirChainedTweens) {
  struct Case {
    LoopType type;
    float at0_75, at1_25, atEnd;
    int callbacks;
  };
  // A callback at the end of the timeline runs at each pass through it; the turn of a yoyo is one pass.
  const Case cases[] = {{LoopType::Restart, 150, 50, 200, 2}, {LoopType::Yoyo, 150, 150, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    rt->anchoredPosition = {0, 0};
    int callbacks = 0;
    Sequence seq = DOTween::Sequence()
                       .Append(DOAnchorPosX(rt, 100, 0.5f).SetEase(Ease::Linear))
                       .Append(DOAnchorPosX(rt, 200, 0.5f).SetEase(Ease::Linear))
                       .AppendCallback([&] { ++callbacks; })
                       .SetLoops(2, c.type);
    Run(0.75);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.at0_75);
    Run(0.5);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.at1_25);
    Run(0.75);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.atEnd);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(TweenTest, SequenceTakesOnlyFreshTweensAndOnlyBeforeItStarts) {
  LogCapture capture;
  Tween running = DOAnchorPosX(otherRt, 100, 1);
  Run(0.25);
  Tween nested = DOScale(rt, 2, 1);
  // The first append is refused because that tween has already advanced; it goes on by itself.
  // Only the one-second scale is taken, so the length is 1. This refusal and the late append
  // further down account for the two warnings.
  Sequence seq = DOTween::Sequence().Append(running).Append(nested);
  EXPECT_FLOAT_EQ(seq.Duration(), 1) << "a started tween is refused";
  EXPECT_TRUE(running.IsActive());
  EXPECT_FALSE(DOTween::IsTweening(rt)) << "a nested tween answers through its sequence";
  nested.Kill();
  nested.Pause();
  EXPECT_TRUE(nested.IsActive()) << "the sequence drives it, not its handle";
  Run(0.25);
  seq.Append(DOAnchorPosY(rt, 10, 1));
  EXPECT_FLOAT_EQ(seq.Duration(), 1) << "too late once it runs";
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
  Run(1);
  EXPECT_FALSE(nested.IsActive()) << "ends with its sequence";
  EXPECT_FLOAT_EQ(rt->localScale.x, 2);
}

// ---------------------------------------------------------------- the kinds of tween

TEST_F(TweenTest, PathMovesAtAnEvenSpeedThroughItsPoints) {
  rt->anchoredPosition = {0, 0};
  // The path begins at the current position, so it is 200 units long and 2 s make 100 units a
  // second. Each half second covers 50 units, with the corner reached after one second.
  DOPath(rt, {{100, 0}, {100, 100}}, 2, PathType::Linear).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(rt->position().x, 50, 1e-3);
  Run(0.5);
  EXPECT_NEAR(rt->position().x, 100, 1e-3);
  EXPECT_NEAR(rt->position().y, 0, 1e-3);
  Run(0.5);
  EXPECT_NEAR(rt->position().y, 50, 1e-3);
  Run(0.5);
  EXPECT_EQ(rt->position(), (Vec2{100, 100}));

  otherRt->anchoredPosition = {0, 0};
  DOPath(otherRt, {{100, 100}, {200, 0}}, 2, PathType::CatmullRom).SetEase(Ease::Linear);
  Run(0.5);
  Vec2 quarter = otherRt->position();
  EXPECT_GT(quarter.y, quarter.x) << "a curve bulges above the straight line";
  Run(0.5);
  EXPECT_NEAR(otherRt->position().x, 100, 1);  // the middle point of a symmetric path
  EXPECT_NEAR(otherRt->position().y, 100, 1);
  Run(1);
  EXPECT_EQ(otherRt->position(), (Vec2{200, 0}));
}

TEST_F(TweenTest, RotateTakesTheShortWayUnlessToldOtherwise) {
  struct Case {
    float from, to;
    RotateMode mode;
    float expected;
  };
  // Fast turns by less than half a circle and does not wrap the result: from 350 to 10 is a turn
  // of +20, ending at 370, and from 0 to 270 is -90. FastBeyond360 takes the number as given, so
  // 720 stays two full turns.
  const Case cases[] = {{0, 270, RotateMode::Fast, -90},
                        {350, 10, RotateMode::Fast, 370},
                        {0, 360, RotateMode::Fast, 0},
                        {0, 720, RotateMode::FastBeyond360, 720}};
  for (const Case& c : cases) {
    rt->localRotation = c.from;
    // Complete ends the rotation at once, so the cases need no frames.
    DORotate(rt, c.to, 1, c.mode).Complete();
    EXPECT_FLOAT_EQ(rt->localRotation, c.expected) << c.from << " to " << c.to;
  }
}

TEST_F(TweenTest, ValueTweensOfIntAndColour) {
  int coins = 0;
  DOTween::To([&] { return coins; }, [&](int v) { coins = v; }, 3, 1).SetEase(Ease::Linear);
  Run(0.25);
  EXPECT_EQ(coins, 1);  // 0.75
  Run(0.25);
  // The exact half matters here: rounding to even turns 1.5 into 2, and the same rule would turn
  // 2.5 into 2 as well.
  EXPECT_EQ(coins, 2) << "1.5 rounds to the even neighbour";
  Run(0.5);
  EXPECT_EQ(coins, 3);

  Color colour{0.2f, 0.4f, 0.6f, 1};
  Tween fade = DOFade(
                   box, [&] { return colour; }, [&](Color c) { colour = c; }, 0, 1)
                   .SetEase(Ease::Linear);
  Run(0.5);
  // The setter receives a whole colour, so the fade has to read the current one on each step and
  // replace only its alpha. Keeping a colour from the start would put r back to 0.2.
  colour.r = 0.9f;  // someone else's change to another channel survives the fade
  Run(0.25);
  EXPECT_FLOAT_EQ(colour.a, 0.25f);
  EXPECT_FLOAT_EQ(colour.r, 0.9f);
  EXPECT_FLOAT_EQ(colour.g, 0.4f);
  // The fade still has a quarter second left. It must go now, or the last check would find the box
  // still tweening.
  fade.Kill();

  float alpha = 1;
  DOFade(
      box, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.5f, 1)
      .Complete();
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  DOColor(
      box, [&] { return colour; }, [&](Color c) { colour = c; }, Color::Black(), 1)
      .Complete();
  EXPECT_EQ(colour, Color::Black());
  EXPECT_FALSE(DOTween::IsTweening(box));
}

TEST_F(TweenTest, NullTransformGivesAnEmptyHandleThatEndsAtOnce) {
  // Setters may be chained on an empty handle, and its OnComplete must not run: FAIL would report
  // it. WhenEnded answers at once with false, so waiting code is not left hanging.
  Tween t = DOScale(nullptr, 2, 1).SetEase(Ease::OutBack).OnComplete([] { FAIL(); });
  EXPECT_FALSE(t);
  EXPECT_FALSE(t.IsActive());
  bool ended = false;
  t.WhenEnded([&](bool completed) { ended = !completed; });
  EXPECT_TRUE(ended);
  t.Kill(true);
  Run(0.25);
}

// ---------------------------------------------------------------- callbacks and ends

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensAndThrowWithoutHarm) {
  LogCapture capture;
  Tween a = DOAnchorPosX(rt, 10, 0.25f);
  Tween b = DOAnchorPosY(rt, 10, 1);
  // Declared before the callback that fills it, since the callback captures it by reference and
  // must outlast neither it nor the test.
  Tween c;
  a.OnComplete([&] {
    EXPECT_EQ(DOTween::Kill(rt), 2) << "a is still active while it completes";
    c = DOScale(rt, 2, 0.25f).SetEase(Ease::Linear);
  });
  // An exception from OnUpdate is logged and the tween goes on: it still reaches its end at 0.5 s,
  // before the check at 0.625 s.
  Tween thrower = DOSizeDelta(otherRt, {0, 0}, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); });
  Run(0.25);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(c.IsActive());
  EXPECT_EQ(rt->localScale.x, 1) << "made during the frame, moves from the next";
  Run(0.125);
  EXPECT_FLOAT_EQ(rt->localScale.x, 1.5f);
  EXPECT_TRUE(capture.Contains("boom"));
  Run(0.25);
  EXPECT_FALSE(thrower.IsActive()) << "finished despite its throwing callback";

  // A sequence that kills itself from one of its callbacks stops there.
  otherRt->anchoredPosition = {0, 0};
  // The handle exists before the callback is added, so the callback can capture it. The second
  // move comes after the kill on the timeline, so y stays 0.
  Sequence seq = DOTween::Sequence();
  seq.Append(DOAnchorPosX(otherRt, 10, 0.125f))
      .AppendCallback([&] { seq.Kill(); })
      .Append(DOAnchorPosY(otherRt, 10, 0.125f));
  Run(0.5);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(otherRt->anchoredPosition, (Vec2{10, 0}));
}

TEST_F(TweenTest, EndListenersRunOnceAfterCompletionOrKill) {
  std::vector<std::string> events;
  // The listener is told after OnKill, and its argument separates a finished tween from one that
  // was killed.
  Tween done = DOAnchorPosX(rt, 10, 0.25f).OnKill([&] { events.push_back("kill"); });
  done.WhenEnded([&](bool completed) { events.push_back(completed ? "ended complete" : "ended killed"); });
  Tween killed = DOAnchorPosY(rt, 10, 1);
  killed.WhenEnded([&](bool completed) { events.push_back(completed ? "other complete" : "other killed"); });
  Run(0.25);
  killed.Kill();
  EXPECT_EQ(events, (std::vector<std::string>{"kill", "ended complete", "other killed"}));

  // Inside a sequence a tween ends at its own end, while the sequence plays on.
  Tween first = DOScale(otherRt, 2, 0.25f);
  bool firstEnded = false;
  first.WhenEnded([&](bool completed) { firstEnded = completed; });
  Sequence seq = DOTween::Sequence().Append(first).Append(DOScale(otherRt, 1, 0.25f));
  Run(0.25);
  EXPECT_TRUE(firstEnded);
  EXPECT_TRUE(seq.IsActive());
  bool late = false;
  done.WhenEnded([&](bool completed) { late = completed; });
  EXPECT_TRUE(late) << "an ended tween answers at once";
}

struct Resumed {
  bool done = false;
  // Starts as true so that a false result proves the coroutine wrote it after the tween had gone.
  bool tweenActive = true;
};

// The handle is taken by value and so lives in the coroutine's own frame while it waits. The
// result is a plain pointer, so what it points to must outlive the coroutine.
Task<> AwaitTween(Tween tween, Resumed* out) {
  co_await AwaitCompletion(tween);
  out->done = true;
  out->tweenActive = tween.IsActive();
}

TEST_F(TweenTest, AwaitingATweenEndsOnCompletionKillOrLossOfItsTarget) {
  enum class End { Completes, Killed, TargetDestroyed, PausedThenKilled };
  // Outside the loop: a flow left waiting by a failing case must not write into a dead local.
  Resumed results[4];
  for (End end : {End::Completes, End::Killed, End::TargetDestroyed, End::PausedThenKilled}) {
    SCOPED_TRACE(static_cast<int>(end));
    Resumed& resumed = results[static_cast<int>(end)];
    GameObject* go = GameObject::Create("animated");
    RectTransform* target = &go->transform();
    Tween t = DOScale(target, 2, 0.5f);
    Spawn(AwaitTween(t, &resumed));
    Run(0.25);
    switch (end) {
      case End::Completes:
        Run(0.25);
        break;
      case End::Killed:
        t.Kill();
        break;
      case End::TargetDestroyed:
        Destroy(go);
        Run(0.25);  // destroyed at the end of the first frame, the tween killed in the second
        break;
      case End::PausedThenKilled:
        t.Pause();
        Run(3);
        EXPECT_TRUE(DOTween::IsTweening(target));
        EXPECT_FALSE(resumed.done) << "a paused tween keeps its awaiter waiting";
        DOTween::Kill(target);
        break;
    }
    // These two ends happen inside a frame, too late for that frame's task pass. The two kills are
    // made between frames, so the test only asks that the next frame resumes them.
    if (end == End::Completes || end == End::TargetDestroyed) {
      EXPECT_FALSE(resumed.done) << "resumes in the task pass after the tween pass";
    }
    Run(0.125);
    EXPECT_TRUE(resumed.done);
    EXPECT_FALSE(resumed.tweenActive);
    // In the other case the object has been destroyed already and go no longer points to a live
    // one.
    if (end != End::TargetDestroyed) Destroy(go);
  }
}

TEST_F(TweenTest, AwaitingAnEndedOrEmptyTweenOrOneInASequence) {
  Tween ended = DOScale(rt, 2, 1);
  ended.Complete();
  Resumed afterEnd, empty, nested;
  Spawn(AwaitTween(ended, &afterEnd));
  Spawn(AwaitTween(Tween(), &empty));
  EXPECT_TRUE(afterEnd.done) << "at once, inside Spawn";
  EXPECT_TRUE(empty.done);

  Tween first = DOAnchorPosX(rt, 10, 0.25f);
  Sequence seq = DOTween::Sequence().Append(first).Append(DOAnchorPosY(rt, 10, 1));
  Spawn(AwaitTween(first, &nested));
  // The first tween ends at 0.25 s and its awaiter resumes in the frame after, at 0.375 s. The
  // sequence lasts until 1.25 s and keeps the nested tween active until then.
  Run(0.375);
  EXPECT_TRUE(nested.done) << "at its own end";
  EXPECT_TRUE(nested.tweenActive) << "it lives on inside its sequence";
  EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(TweenTest, EndedTweensLetGoOfTheirCallbacks) {
  auto sentinel = std::make_shared<int>(0);
  Tween t = DOAnchorPosX(rt, 10, 0.25f);
  // The callback holds the tween's own handle: a cycle that must be broken when the tween goes.
  t.OnComplete([t, sentinel] { (void)t; });
  Sequence seq = DOTween::Sequence();
  seq.AppendCallback([seq, sentinel] { (void)seq; }).Append(DOScale(rt, 2, 0.25f).OnKill([sentinel] {}));
  // One count for the local and one for each of the three stored callbacks. Back at 1, every
  // callback has been released, including the two that hold a handle to their own tween or
  // sequence.
  EXPECT_EQ(sentinel.use_count(), 4);
  Run(0.5);
  EXPECT_EQ(sentinel.use_count(), 1);
}

}  // namespace
