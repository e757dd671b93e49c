#pragma once
// The game's boot scene run as the binary runs it: the game's content and assets (behind a folder of the
// test's own, for the settings a test changes), the player data in a database file that outlives one
// world (one world is one run of the game), the phone kits replaced by doubles. The game server is out
// of reach unless a test points the game at one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/scenes/game_scenes.h"
#include "app/composition/main_container.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "app/composition/splash_handler.h"
#include "online/ads/tap_sell_handler.h"
#include "online/analytics/fire_base_initializer.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/time.h"
#include "platform/services/analytics/fake_analytics_sdks.h"
#include "platform/services/notifications/fake_notification_service.h"
#include "tests/net/loopback.h"

namespace startup_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// When each milestone of one start-up came, in seconds of the run (-1: not yet).
struct Timeline {
  double splashEnded = -1;
  double mainMenuRequested = -1;
  double mainMenuLoaded = -1;
};

class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() {
    static int counter = 0;
    _folder = fs::temp_directory_path() /
              ("kashi-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(_folder / "assets" / "config");
    fs::create_directories(_folder / "assets" / "video");
    foundation::DeviceIdentifier::SetSource([] { return std::string("startup-device-1"); });
    notifications.now = platform::NotificationService::Clock::time_point(1'800'000'000s);
    platform::NotificationService::SetShared(&notifications);
    // No splash unless a test asks for one, and a game server that refuses at once.
    WriteAsset("KavruSplashConfig", R"({"splashVideoClipKey":"","fadeDuration":0.5})");
    PointAtPort(nettest::ClosedPort());
  }
  ~StartUpTest() override {
    _world.reset();
    platform::NotificationService::SetShared(nullptr);
    foundation::DeviceIdentifier::SetSource(nullptr);
    std::error_code ignored;
    fs::remove_all(_folder, ignored);
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : log.Lines()) std::fprintf(stderr, "  log: %s\n", line.text.c_str());
  }

  void WriteAsset(const std::string& key, const std::string& json, const std::string& folder = "config") {
    std::ofstream(_folder / "assets" / folder / (key + ".json")) << json;
    if (_world) _world->world().assets().UnloadUnusedAssets();
  }
  void RemoveAsset(const std::string& key, const std::string& folder = "config") {
    fs::remove(_folder / "assets" / folder / (key + ".json"));
  }
  void PointAtPort(int port, const std::string& serverKey = "defaultkey") {
    WriteAsset("NakamaConfig", R"({"serverKey":")" + serverKey + R"(","host":"127.0.0.1","port":)" +
                                   std::to_string(port) + "}");
  }

  // A new run of the game, over the player data the last one left. The statics that live for a process
  // start afresh.
  engine::testkit::Harness& NewRun() {
    _world.reset();
    foundation::PrefManager::ResetForTests();
    online::FireBaseInitializer::ResetForTests();
    online::TapSellHandler::ResetForTests();
    _world = std::make_unique<engine::testkit::Harness>();
    engine::World& world = _world->world();
    world.SetPrefs(std::make_unique<engine::SqlitePrefs>((_folder / "prefs.db").string()));
    auto roots = world.assets().Roots();
    roots.insert(roots.begin(), _folder / "assets");
    world.assets().SetRoots(roots);
    content::RegisterGameContent(world);
    return *_world;
  }
  engine::testkit::Harness& h() { return *_world; }
  const fs::path& folder() const { return _folder; }

  // Opens the boot scene and steps the world in real time (the network keeps the wall clock) until the
  // main menu has loaded.
  Timeline StartUp(double wallLimit = 15) {
    return RunBootScene([] { return false; }, wallLimit);
  }
  // The same from a boot scene that something else has loaded (the restart).
  Timeline RunBootScene(const std::function<bool()>& loadBoot, double wallLimit) {
    if (!_world) NewRun();
    engine::World& world = h().world();
    if (!loadBoot()) world.scenes().LoadScene(0);
    const double start = engine::Time::realtimeSinceStartup();
    engine::Ref<foundation::SplashHandler> splash;
    if (auto* object = h().Find("SplashHandler")) splash = object->GetComponent<foundation::SplashHandler>();
    Timeline t;
    nettest::RunUntil(
        h(),
        [&] {
          const double now = engine::Time::realtimeSinceStartup() - start;
          if (splash && t.splashEnded < 0 && splash->splashEnded()) t.splashEnded = now;
          if (splash && t.mainMenuRequested < 0 && splash->mainMenuRequested()) t.mainMenuRequested = now;
          if (t.mainMenuLoaded < 0 && world.scenes().GetSceneByName("MainMenu")) t.mainMenuLoaded = now;
          return t.mainMenuLoaded >= 0;
        },
        wallLimit);
    return t;
  }
  // Real time, for what the start-up left running (the event server's records, the fade-out).
  void RunFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    nettest::RunUntil(
        h(), [&] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
  }

  // A first run again: the player data of earlier runs is gone.
  void EraseData() {
    _world.reset();
    fs::remove(_folder / "prefs.db");
  }

  int StoredInt(const std::string& key) { return h().world().prefs().GetInt(key, 0); }

  engine::LogCapture log;
  platform::FakeAnalyticsSdks sdks;
  platform::FakeNotificationService notifications;

 private:
  fs::path _folder;
  std::unique_ptr<engine::testkit::Harness> _world;
};

}  // namespace startup_test
