/*
 * Runs the wait helpers on a simulated world and checks when each one ends, then checks when a
 * reload drops a cached asset. Each wait is wrapped in a small coroutine that fills a caller-owned
 * record once the wait is over, so a test steps frames and reads that record.
 */
#include "foundation/utils/async_utils.h"

#include <gtest/gtest.h>

#include "foundation/utils/addressables_utility.h"
#include "foundation/utils/dotween_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"

using foundation::AsyncUtils;
using foundation::DotweenUtils;

namespace {

struct Ended {
  bool done = false;
  int64_t frame = -1;
  double realtime = -1;
};

// The record is written through a pointer after the wait resumes, so it must outlive the spawned
// task.
engine::Task<> Observe(engine::Task<> wait, Ended* ended) {
  co_await std::move(wait);
  ended->done = true;
  ended->frame = engine::Time::frameCount();
  ended->realtime = engine::Time::realtimeSinceStartup();
}

class AsyncUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().scenes().Register("S", 0, [](engine::Scene&) {});
    h.world().scenes().LoadScene("S");
  }
  engine::testkit::Harness h;
};

TEST_F(AsyncUtilsTest, WaitsCompleteAtOnceWhenNothingIsLeftToWaitFor) {
  Ended condition, zero, noTween;
  auto* box = engine::GameObject::Create("box");
  // No frame is stepped before the checks, so these pass only if each wait finishes inside Spawn
  // without suspending.
  engine::Spawn(Observe(AsyncUtils::WaitUntil([] { return true; }), &condition));
  engine::Spawn(Observe(AsyncUtils::WaitForSecondsAsync(0), &zero));
  engine::Spawn(Observe(DotweenUtils::WaitForTweenCompletion(&box->transform()), &noTween));
  EXPECT_TRUE(condition.done);
  EXPECT_TRUE(zero.done);
  EXPECT_TRUE(noTween.done);
}

TEST_F(AsyncUtilsTest, WaitForSecondsLastsItsDelayPlusAtMostOneFrame) {
  Ended ended;
  engine::Spawn(Observe(AsyncUtils::WaitForSecondsAsync(0.5f), &ended));
  // At 0.45 s the wait must still hold; at 0.55 s it must be over. The 1e-9 margins absorb
  // rounding in the summed steps.
  h.RunFor(0.45, 0.05);
  EXPECT_FALSE(ended.done);
  h.RunFor(0.1, 0.05);
  ASSERT_TRUE(ended.done);
  EXPECT_GE(ended.realtime, 0.5 - 1e-9);
  EXPECT_LE(ended.realtime, 0.55 + 1e-9);
}

TEST_F(AsyncUtilsTest, TweenCompletionWaitsOutAPausedTweenUntilItIsKilled) {
  auto* box = engine::GameObject::Create("box");
  auto* rt = &box->transform();
  engine::Tween tween = engine::DOScale(rt, 2.f, 0.1f);
  tween.Pause();
  Ended ended;
  engine::Spawn(Observe(DotweenUtils::WaitForTweenCompletion(rt), &ended));
  // Ten times the tween's 0.1 s length, so elapsed time alone cannot end the wait.
  h.RunFor(1.0);
  EXPECT_FALSE(ended.done) << "a paused tween still counts";
  tween.Kill();
  h.Frames(2);
  EXPECT_TRUE(ended.done);
}

TEST(AddressablesUtility, ReloadForgetsAssetsNothingHolds) {
  engine::testkit::Harness h;
  auto& assets = h.world().assets();
  {
    // The handle lives only in this block, so the second reload finds no holder.
    auto repo = assets.Load<nlohmann::json>("AvatarRepo");
    ASSERT_TRUE(assets.IsLoaded<nlohmann::json>("AvatarRepo"));
    foundation::AddressablesUtility::ReloadAddressablesAsync();
    EXPECT_TRUE(assets.IsLoaded<nlohmann::json>("AvatarRepo")) << "still referenced";
  }
  foundation::AddressablesUtility::ReloadAddressablesAsync();
  EXPECT_FALSE(assets.IsLoaded<nlohmann::json>("AvatarRepo"));
}

}  // namespace
