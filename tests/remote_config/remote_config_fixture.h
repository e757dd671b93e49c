#pragma once
// A world with the game's containers, scripted remote-configuration libraries and an asset folder of
// its own in front of the game's assets, so each test writes the repository it needs.
#include "kashi_build_paths.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_game/model/game_config.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "foundation/prefs/pref_manager.h"
#include "online/ab_test/abtest_config.h"
#include "online/analytics/fire_base_initializer.h"
#include "online/remote_config/firebase_remote_config_catcher.h"
#include "online/remote_config/game_analytics_remote_config_catcher.h"
#include "online/remote_config/nakama_remote_config_catcher.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "online/remote_config/remote_config_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/time.h"
#include "platform/services/analytics/fake_analytics_sdks.h"
#include "platform/services/remote_config/fake_remote_config.h"
#include "tests/net/loopback.h"

namespace remoteconfigtest {

inline constexpr char kGameConfig[] = "Features.CoreGame.Script.Model.GameConfig";
inline constexpr char kAbtestConfig[] = "Features.AbTestSystem.Script.Model.AbtestConfig";
inline constexpr char kFirebase[] = "Features.RemoteConfig.Script.Logic.FirebaseRemoteConfigCatcher";
inline constexpr char kGameAnalytics[] =
    "Features.RemoteConfig.Script.Logic.GameAnalyticsRemoteConfigCatcher";
inline constexpr char kNakama[] = "Features.RemoteConfig.Script.Logic.NakamaRemoteConfigCatcher";

// Class names as data carries them: with the module's identity.
inline std::string Qualified(const std::string& name) {
  return name + ", Kashi, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
}

inline online::RemoteConfigType ConfigType(const std::string& name) {
  auto type = online::RemoteConfigClassRegistry::ResolveConfig(name);
  if (!type) throw std::logic_error("not registered: " + name);
  return *type;
}
inline std::string CacheKey(const std::string& configName) {
  return online::RemoteConfigManager::CacheKeyOf(ConfigType(configName));
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  RemoteConfigTest() {
    static int counter = 0;
    _assets = std::filesystem::temp_directory_path() /
              ("kashi-remoteconfig-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(_assets / "config");
    UseGameAssets(true);
    platform::FirebaseRemoteConfigSdk::SetShared(&firebase);
    platform::GameAnalyticsRemoteConfigSdk::SetShared(&gameAnalytics);
    platform::NetworkReachability::SetShared(&reachability);
    online::FireBaseInitializer::ResetForTests();
    foundation::PrefManager::ResetForTests();
    // As the manager does when made; tests name classes before that.
    online::RemoteConfigClassRegistry::RegisterGameClasses();
  }
  ~RemoteConfigTest() override {
    platform::FirebaseRemoteConfigSdk::SetShared(nullptr);
    platform::GameAnalyticsRemoteConfigSdk::SetShared(nullptr);
    platform::NetworkReachability::SetShared(nullptr);
    online::FireBaseInitializer::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(_assets, ignored);
  }

  // The test's own folder first; then, unless told otherwise, the game's built-in assets.
  void UseGameAssets(bool use) {
    std::vector<std::filesystem::path> roots{_assets};
    if (use) roots.push_back(std::filesystem::path(KASHI_SOURCE_DIR) / "assets");
    h.world().assets().SetRoots(roots);
  }
  void WriteAsset(const std::string& key, const std::string& json) {
    std::ofstream(_assets / "config" / (key + ".json")) << json;
    h.world().assets().UnloadUnusedAssets();
  }
  struct Entry {
    std::string configType, catcherType, key;
  };
  void WriteRepo(const std::vector<Entry>& entries) {
    nlohmann::json models = nlohmann::json::array();
    for (const auto& e : entries)
      models.push_back({{"remoteConfigType", e.configType},
                        {"remoteCatcherType", e.catcherType},
                        {"remoteConfigKey", e.key}});
    WriteAsset("RemoteConfigRepo", nlohmann::json{{"models", models}}.dump());
  }

  online::RemoteConfigManager& Manager() { return *foundation::MainContainer::RemoteConfigManager(); }
  std::shared_ptr<core_game::GameConfig> Game() {
    return Manager().GetRemoteConfig<core_game::GameConfig>("GameConfig");
  }
  std::string Cached(const std::string& configName) {
    return foundation::PrefManager::LoadString(CacheKey(configName), "");
  }
  void Cache(const std::string& configName, const std::string& text) {
    foundation::PrefManager::SaveString(CacheKey(configName), text);
  }

  // Runs the task on the manual clock, a frame at a time, and returns its result (or rethrows its
  // error); `seconds` is how long it took in the world's time.
  template <class T>
  T Run(engine::Task<T> task, double* seconds = nullptr, double limit = 60) {
    nettest::Slot<T> slot;
    std::exception_ptr error;
    bool done = false;
    const double start = engine::Time::realtimeSinceStartup();
    engine::TaskHandle handle =
        h.world().tasks().Spawn(nettest::RunInto(std::move(task), &slot, &error, &done));
    while (!done && engine::Time::realtimeSinceStartup() - start < limit) h.Step();
    if (!done) {
      handle.Cancel();
      throw std::runtime_error("the task did not finish in time");
    }
    if (seconds) *seconds = engine::Time::realtimeSinceStartup() - start;
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return std::move(*slot.value);
  }
  // The same in real time, for flows that talk to a loopback server.
  template <class T>
  T RunOnline(engine::Task<T> task) {
    return nettest::Await(h, std::move(task), 20);
  }

  int CountLines(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : _log.Lines()) count += line.text.find(fragment) != std::string::npos;
    return count;
  }

  engine::LogCapture _log;

 public:
  // Declared before the world, so that they outlive the answers it still has scheduled. Public, so
  // that tables of cases can script them.
  platform::FakeFirebaseRemoteConfigSdk firebase;
  platform::FakeGameAnalyticsRemoteConfigSdk gameAnalytics;
  platform::FakeNetworkReachability reachability;
  // Firebase and GameAnalytics themselves: both come up at once.
  platform::FakeAnalyticsSdks analytics;

 protected:
  engine::testkit::Harness h;
  std::filesystem::path _assets;
};

}  // namespace remoteconfigtest
