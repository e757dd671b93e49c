#pragma once
// The player data against a loopback game server: a world with the game's assets (behind a folder of the
// test's own, for settings it changes), the server-backed backup installed, and the devserver on demand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "foundation/backup/back_up_manager.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "online/backup/back_up_manager.h"
#include "online/nakama/nakama_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "tests/net/loopback.h"
#include "tools/devserver/dev_server.h"

namespace cloudtest {

inline constexpr char kServerKey[] = "cloud-test-key";
inline constexpr char kUniqueId[] = "cloud-device-5b21e0d9";

class CloudTest : public ::testing::Test {
 protected:
  CloudTest() {
    foundation::PrefManager::ResetForTests();
    online::BackUpManager::Install();
    static int counter = 0;
    _assets = std::filesystem::temp_directory_path() /
              ("kashi-cloud-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(_assets / "config");
    auto roots = _harness.world().assets().Roots();
    roots.insert(roots.begin(), _assets);
    _harness.world().assets().SetRoots(roots);
    // The start-up scene as far as a restart needs it: it is built, and it brings the player data up.
    _harness.world().scenes().Register("Boot", 0, [this](engine::Scene&) {
      ++_bootLoads;
      engine::GameObject::Create("BootMarker");
      foundation::MainContainer::DataManager()->Initialize();
    });
  }
  ~CloudTest() override {
    foundation::BackUpManager::SetFactory(nullptr);
    foundation::MainMenuContainer::ResetForTests();
    foundation::CoreGameContainer::ResetForTests();
    foundation::PrefManager::ResetForTests();
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : _log.Lines()) std::fprintf(stderr, "  log: %s\n", line.text.c_str());
    if (HasFailure() && _server)
      for (const auto& r : _server->Requests())
        std::fprintf(stderr, "  request: %s %s %d\n", r.method.c_str(), r.path.c_str(), r.status);
    if (_server) _server->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(_assets, ignored);
  }

  void WriteAsset(const std::string& key, const std::string& json) {
    std::ofstream(_assets / "config" / (key + ".json")) << json;
    _harness.world().assets().UnloadUnusedAssets();
  }
  // Starts the devserver, points the game at it and gives the device its id.
  void StartServer(devserver::DevServerConfig config = {}) {
    config.serverKey = kServerKey;
    _server = std::make_unique<devserver::DevServer>(config);
    int port = _server->Start(0);
    WriteAsset("NakamaConfig", R"({"serverKey":")" + std::string(kServerKey) +
                                   R"(","host":"127.0.0.1","port":)" + std::to_string(port) + "}");
    foundation::PrefManager::SaveString("PlayerUniqueId", kUniqueId);
    foundation::MainContainer::DataManager()->Initialize();
    Await(Gateway()->GetSession());  // connected, as the start-up leaves the game
  }

  template <class T>
  T Await(engine::Task<T> task, double wallLimit = 10) {
    return nettest::Await(_harness, std::move(task), wallLimit);
  }
  bool RunUntil(const std::function<bool()>& done, double wallLimit = 10) {
    return nettest::RunUntil(_harness, done, wallLimit);
  }

  std::shared_ptr<online::NakamaManager> Gateway() { return foundation::MainContainer::NakamaManager(); }
  // Writes the copy the way the game does, under this device's account.
  void SeedCopy(const std::string& text) { Await(Gateway()->StorageManager->SavePlayerDataAsync(text)); }
  std::optional<std::string> ServerCopy() {
    return Await(Gateway()->StorageManager->LoadAllPlayerDataAsync());
  }
  std::string UserId() { return Await(Gateway()->GetSession())->UserId(); }
  bool ServerDemands() {
    online::ShouldFetchDataInput input;
    input.playerId = UserId();
    auto answer = Await(Gateway()->StorageManager->ShouldFetchData(input));
    return answer.gameDataModel && answer.gameDataModel->shouldFetchData;
  }
  int CountRequests(const std::string& method, const std::string& path) const {
    int count = 0;
    for (const auto& r : _server->Requests()) count += r.method == method && r.path == path;
    return count;
  }
  int Uploads() const { return CountRequests("PUT", "/v2/storage"); }
  // The current DataManager's backup, server-backed once installed.
  online::BackUpManager& Backup() {
    return dynamic_cast<online::BackUpManager&>(*foundation::MainContainer::DataManager()->BackUpManager);
  }

  engine::LogCapture _log;
  engine::testkit::Harness _harness;
  std::filesystem::path _assets;
  std::unique_ptr<devserver::DevServer> _server;
  int _bootLoads = 0;
};

}  // namespace cloudtest
