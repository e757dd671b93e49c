#pragma once
#include "kashi_build_paths.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "foundation/clock/time_manager.h"
#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/task.h"
#include "platform/engine/testing/harness.h"
#include "tests/net/loopback.h"
#include "tools/devserver/dev_server.h"

namespace clock_test {

// 2026-03-01 00:00:00 UTC in ticks.
constexpr int64_t kDeviceNow = 639'079'776'000'000'000;
constexpr int64_t kSecond = 10'000'000;

// A fresh world with fresh services, a device clock the test sets, and a game server that is
// unreachable (a closed port) until the test starts the loopback devserver.
class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::PrefManager::ResetForTests();
    foundation::MainContainer::ResetForTests();
    foundation::TimeManager::SetDeviceClock([this] { return deviceNow; });
    assetRoot = std::filesystem::temp_directory_path() /
                ("kashi_clock_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(assetRoot);
    std::filesystem::create_directories(assetRoot / "config");
    WriteServerConfig(nettest::ClosedPort());
    h.world().assets().SetRoots({assetRoot, KASHI_ASSET_DIR, KASHI_GENERATED_ASSET_DIR});
    // The gateway logs in with the player's id, which the player data gives.
    foundation::DeviceIdentifier::SetSource([] { return std::string("clock-test-device"); });
    foundation::MainContainer::DataManager()->Initialize();
  }
  void TearDown() override {
    foundation::TimeManager::SetDeviceClock(nullptr);
    foundation::DeviceIdentifier::SetSource(nullptr);
    foundation::MainContainer::ResetForTests();
    foundation::PrefManager::ResetForTests();
    if (server) server->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(assetRoot, ignored);
  }

  void WriteServerConfig(int port) {
    std::ofstream(assetRoot / "config/NakamaConfig.json")
        << R"({"serverKey":"clock-test-key","host":"127.0.0.1","port":)" << port << "}";
    h.world().assets().UnloadUnusedAssets();  // the gateway reads its settings again at its next try
  }
  void StartServer() {
    devserver::DevServerConfig config;
    config.serverKey = "clock-test-key";
    server = std::make_unique<devserver::DevServer>(config);
    WriteServerConfig(server->Start(0));
  }
  // Steps the world by real time (the network's clock) until `done` holds; false after `wallLimit`.
  bool RunUntil(const std::function<bool()>& done, double wallLimit = 15) {
    return nettest::RunUntil(h, done, wallLimit);
  }
  // Starts the devserver and waits until the clock has learnt the server's time.
  void MakeServerKnown() {
    StartServer();
    clock().InitTime();
    ASSERT_TRUE(RunUntil([this] { return clock().onlineInitialized(); }));
  }

  foundation::TimeManager& clock() { return *foundation::MainContainer::TimeManager(); }
  // Frames of exactly one fixed step each.
  void Steps(int count, float step = 0.02f) {
    h.world().time().fixedDeltaTime = step;
    for (int i = 0; i < count; ++i) h.Step(static_cast<double>(step));
  }

  engine::testkit::Harness h;
  int64_t deviceNow = kDeviceNow;
  std::filesystem::path assetRoot;
  std::unique_ptr<devserver::DevServer> server;
};

}  // namespace clock_test
