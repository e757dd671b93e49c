/*
 * Checks how the Yalda and duel observers pass the result of a level on to their callbacks. A
 * Yalda win asks two replaceable time sources, stores the sub-score in the prefs and only then
 * calls back, so its tests step frames until that has happened. The duel observer answers at once,
 * but asks a predicate before it counts a win.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/duel/duel_logic.h"
#include "live_ops/events/duel_event_config.h"
#include "platform/engine/log.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

using core_game::YaldaObserver;

// A tick is 100 nanoseconds, so a tenth of a second is 1,000,000 ticks.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kNow = 638'000'000'000'000'000;

// The first case has 123,400,000 ticks left, which gives 123 with the remainder dropped. A missing
// end gives 0 and a past one a negative score. The last case would be 2,592,000,000 tenths, above
// the 32-bit limit of 2,147,483,647, so it is held at that limit.
TEST(YaldaSubScore, IsTheTimeLeftInTenthsOfASecond) {
  struct Case {
    std::optional<int64_t> end;
    int32_t expected;
  };
  for (const Case& c : {Case{kNow + 12 * kTicksPerSecond + 3'400'000, 123}, Case{std::nullopt, 0},
                        Case{kNow - 100 * kTicksPerSecond, -1000}, Case{kNow + 1'999'999, 1},
                        Case{kNow + 3600 * kTicksPerSecond, 36'000},
                        // Beyond what the record's sub-score holds: the largest it can, never a wrap.
                        Case{kNow + 3000LL * 86400 * kTicksPerSecond, std::numeric_limits<int32_t>::max()}}) {
    EXPECT_EQ(YaldaObserver::SubScore(kNow, c.end), c.expected);
  }
}

// The two times the Yalda win waits for, scripted.
class YaldaWinTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    // Both sources are static and outlive the test, so TearDown must put them back or later tests
    // would run on scripted times.
    savedClock = YaldaObserver::OnlineEpochTime();
    savedEnd = YaldaObserver::EndActiveTime();
  }
  void TearDown() override {
    YaldaObserver::OnlineEpochTime() = savedClock;
    YaldaObserver::EndActiveTime() = savedEnd;
    LevelEndTest::TearDown();
  }
  std::function<engine::Task<int64_t>()> savedClock;
  std::function<engine::Task<std::optional<int64_t>>()> savedEnd;
};

TEST_F(YaldaWinTest, AWinStoresTheSubScoreThenHandsTheWinOn) {
  YaldaObserver::OnlineEpochTime() = []() -> engine::Task<int64_t> { co_return kNow; };
  YaldaObserver::EndActiveTime() = []() -> engine::Task<std::optional<int64_t>> {
    // Puts the end time off by a frame, so the win cannot be handed on within the call itself.
    co_await engine::NextFrame();
    co_return kNow + 3600 * kTicksPerSecond;
  };
  int subScoreWhenTold = -1;
  // The callback reads the pref at the moment it is called: 36,000 (3600 seconds in tenths) shows
  // that the score was stored first, and -1 that no call has come yet.
  YaldaObserver observer(
      [&] { subScoreWhenTold = foundation::PrefManager::LoadInt(YaldaObserver::LastTimeOfBestScoreKey, -1); },
      nullptr);
  observer.OnVictoryReceived();
  EXPECT_EQ(subScoreWhenTold, -1) << "the caller does not wait";
  h.Frames(3);
  EXPECT_EQ(subScoreWhenTold, 36'000);
}

TEST_F(YaldaWinTest, AFailedServerClockStoresZeroAndStillHandsTheWinOn) {
  // An old value, so that a 0 read later proves it was overwritten.
  foundation::PrefManager::SaveInt(YaldaObserver::LastTimeOfBestScoreKey, 77);
  YaldaObserver::OnlineEpochTime() = []() -> engine::Task<int64_t> {
    throw std::runtime_error("no server");
    // Not reached, but it makes the lambda a coroutine, so the exception is thrown inside the task
    // and not at the plain call.
    co_return 0;
  };
  int told = 0;
  engine::LogCapture log;
  YaldaObserver([&] { ++told; }, nullptr).OnVictoryReceived();
  h.Frames(2);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(foundation::PrefManager::LoadInt(YaldaObserver::LastTimeOfBestScoreKey, -1), 0);
  EXPECT_TRUE(log.Contains("no server"));
}

// Offline the server clock is never learnt: the win goes on once the gateway's time limit has passed.
TEST_F(YaldaWinTest, AServerClockThatNeverComesStoresZeroWithAWarningOnceTheLimitHasPassed) {
  foundation::PrefManager::SaveInt(YaldaObserver::LastTimeOfBestScoreKey, 77);
  YaldaObserver::OnlineEpochTime() = []() -> engine::Task<int64_t> {
    co_await engine::WaitUntil([] { return false; });
    co_return kNow;
  };
  int told = 0;
  engine::LogCapture log;
  const auto started = std::chrono::steady_clock::now();
  // The observer is a temporary, gone after this statement while the win still waits, so the
  // pending work must not depend on it.
  YaldaObserver([&] { ++told; }, nullptr).OnVictoryReceived();
  // The limit is measured in real time, so the loop sleeps between frames; six seconds end it if
  // the win is never handed on.
  while (told == 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(6)) {
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(told, 1);
  EXPECT_GE(std::chrono::steady_clock::now() - started,
            std::chrono::milliseconds(static_cast<int>(YaldaObserver::kTimeLimitSeconds * 1000)));
  EXPECT_EQ(foundation::PrefManager::LoadInt(YaldaObserver::LastTimeOfBestScoreKey, -1), 0);
  EXPECT_TRUE(log.Contains("Yalda sub-score: the server time did not come in time"));
}

TEST_F(LevelEndTest, ADuelWinCountsOnlyWhileThePlayerTakesPartAndEveryLossIsHandedOn) {
  int wins = 0, losses = 0;
  // The predicate is asked at each win, so this one observer gives a new answer as the duel is
  // loaded and then joined.
  core_game::DuelWinLoseObserver observer(
      live_ops::DuelLogic::TakesPartInRunningDuel, [&] { ++wins; }, [&] { ++losses; });
  observer.OnVictoryReceived();
  EXPECT_EQ(wins, 0) << "no duel loaded";
  auto config = std::make_shared<live_ops::DuelEventConfig>();
  config->participantTimerId = "Duel_Participant_Timer";
  auto model = std::make_shared<live_ops::EventActivationModel>();
  model->config = config;
  MainContainer::LiveOpsSubContainer()->EventModelCollection.Add(typeid(live_ops::DuelEventConfig), model);
  observer.OnVictoryReceived();
  EXPECT_EQ(wins, 0) << "not joined";
  // A value stored under the config's participant timer id is what makes the player count as
  // joined.
  foundation::PrefManager::SaveString("Duel_Participant_Timer", "638000000000000000");
  observer.OnVictoryReceived();
  EXPECT_EQ(wins, 1);
  observer.OnLoseReceived();
  EXPECT_EQ(losses, 1);
}

}  // namespace
}  // namespace levelend_test
