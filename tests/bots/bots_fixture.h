#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/composition/main_container.h"
#include "core_game/level_loading/i_random.h"
#include "foundation/clock/time_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/date_time.h"
#include "live_ops/bots/bot_performance_config.h"
#include "platform/engine/testing/harness.h"

namespace bots_test {

constexpr int64_t kHour = foundation::TimeSpan::TicksPerHour;
constexpr int64_t kDay = foundation::TimeSpan::TicksPerDay;
// 2026-03-01 10:00 UTC in ticks.
constexpr int64_t kTen = 639'079'560'000'000'000;

// Answers draws from two scripts, one for whole numbers and one for reals; an exhausted script gives
// the range's low end. A scripted whole number outside the range asked for fails the test.
class ScriptedRandom : public core_game::IRandom {
 public:
  std::deque<int> ints;
  std::deque<float> floats;

  int RangeInt(int minInclusive, int maxExclusive) override {
    if (ints.empty()) return minInclusive;
    const int v = ints.front();
    ints.pop_front();
    if (v < minInclusive || v >= maxExclusive) throw std::logic_error("scripted draw outside the range");
    return v;
  }
  float RangeFloat(float minInclusive, float maxInclusive) override {
    if (floats.empty()) return minInclusive;
    const float v = floats.front();
    floats.pop_front();
    return v;
  }
};

// A fresh world and services, the device clock at `deviceNow` for each new game clock, and the
// clock's seconds stepped by hand.
class BotsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::PrefManager::ResetForTests();
    foundation::MainContainer::ResetForTests();
    foundation::TimeManager::SetDeviceClock([this] { return deviceNow; });
    foundation::DeviceIdentifier::SetSource([] { return std::string("bots-test-device"); });
    StartServices();
  }
  void TearDown() override {
    foundation::TimeManager::SetDeviceClock(nullptr);
    foundation::DeviceIdentifier::SetSource(nullptr);
    foundation::MainContainer::ResetForTests();
    foundation::PrefManager::ResetForTests();
  }

  // A later process on the same store: services made anew, the device clock at `now`.
  void Relaunch(int64_t now) {
    foundation::MainContainer::ResetForTests();
    deviceNow = now;
    StartServices();
  }
  // The game server's clock is asked for at the clock's first use; it finds the player's data ready.
  static void StartServices() {
    foundation::MainContainer::DataManager()->Initialize();
    foundation::MainContainer::TimerManager()->Init();
  }
  int64_t Now() { return foundation::MainContainer::TimeManager()->GetEpochTime(); }
  void Tick(int64_t seconds) {
    for (int64_t i = 0; i < seconds; ++i) foundation::MainContainer::TimeManager()->SyncTimePerSecond();
  }
  foundation::TimerManager& timers() { return *foundation::MainContainer::TimerManager(); }
  std::string Stored() { return foundation::PrefManager::LoadString("BotSavedRepo", ""); }

  static live_ops::CycleData Cycle(int hours, std::vector<live_ops::CyclePossibilityData> entries,
                                   bool replacing = false) {
    live_ops::CycleData cycle;
    cycle.ReplacingScoreBot = replacing;
    cycle.duration = foundation::TimeSpanWrapper(0, hours, 0, 0);
    cycle.CyclePossibilitiesData = std::move(entries);
    return cycle;
  }
  static std::shared_ptr<live_ops::BotPerformanceConfig> Config(std::vector<live_ops::CycleData> cycles) {
    auto config = std::make_shared<live_ops::BotPerformanceConfig>();
    config->cycleDatas = std::move(cycles);
    return config;
  }

  engine::testkit::Harness h;
  int64_t deviceNow = kTen;
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
};

}  // namespace bots_test
