/*
 * Runs the game's shipped repository against a real server on the loopback address, so these tests
 * use real time where the others step a manual clock. Each test stores its objects first, then
 * does the health check and the pass, and then reads the result as a level or an events loader
 * would. Stopping the server and resetting the containers plays the part of a later run without
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "live_ops/events/test_liveops_config.h"
#include "online/nakama/nakama_manager.h"
#include "online/remote_config/remote_config_data_repo.h"
#include "platform/engine/game_object.h"
#include "tests/remote_config/remote_config_fixture.h"
#include "tools/devserver/dev_server.h"

namespace remoteconfigtest {
namespace {

using foundation::CoreGameContainer;
using foundation::MainContainer;

// The server and the client's NakamaConfig both use this key, so that they accept each other.
constexpr char kServerKey[] = "remote-config-test-key";

// The game's shipped repository (GameConfig from the server's storage) against the loopback server.
class ServerRemoteConfigTest : public RemoteConfigTest {
 protected:
  void SetUp() override {
    devserver::DevServerConfig config;
    config.serverKey = kServerKey;
    _server = std::make_unique<devserver::DevServer>(config);
    // Port 0 lets the system pick a free port. The server must therefore be running before the
    // client's configuration, which needs the real number, can be written.
    const int port = _server->Start(0);
    WriteAsset("NakamaConfig", std::string(R"({"serverKey":")") + kServerKey +
                                   R"(","host":"127.0.0.1","port":)" + std::to_string(port) + "}");
  }
  // Two of the tests stop the server themselves, so Stop() has to bear a second call.
  void TearDown() override { _server->Stop(); }

  // What start-up does: the health check, then the pass with its answer.
  bool StartUpPass() {
    auto gateway = MainContainer::NakamaManager();
    // Comes before the health check, so that the gateway already has a fixed device id at its
    // first contact with the server.
    gateway->SetDeviceIdForTests([] { return std::string("remote-config-device-1"); });
    const bool health = RunOnline(gateway->GetServerHealth(2.2f));
    RunOnline(Manager().FetchAllData(health));
    return health;
  }
  // A level's scene set-up reads its settings through the remote configuration.
  std::shared_ptr<core_game::GameConfig> LevelSettings() {
    // The container's static GameConfig() needs a level in place, so a game object with the
    // component is created first.
    auto* level = engine::GameObject::Create("CoreGame");
    level->AddComponent<CoreGameContainer>();
    return CoreGameContainer::GameConfig();
  }

  std::unique_ptr<devserver::DevServer> _server;
};

TEST_F(ServerRemoteConfigTest, AStorageObjectOverridesTheBuiltInGameConfigAndALevelUsesIt) {
  _server->WriteSystemObject("RemoteConfig", "GameConfig", R"({"CoinWorth":250,"ReturnToGameCost":1200})");
  ASSERT_TRUE(StartUpPass());
  EXPECT_EQ(CountLines("NakamaRemoteConfigCatcher: Found NakamaRemoteConfig"), 1);

  auto settings = LevelSettings();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->CoinWorth, 250);
  EXPECT_EQ(settings->ReturnToGameCost, 1200);
  // The fetched text is not merged over the asset: the asset's coinStartLevel is 5, yet the result
  // is 0.
  EXPECT_EQ(settings->coinStartLevel, 0) << "a member the text leaves out keeps the class default";
  EXPECT_EQ(nlohmann::json::parse(Cached(kGameConfig))["CoinWorth"], 250);

  // The next run finds the server gone: the cached text still rules.
  _server->Stop();
  MainContainer::Reset();
  // The level's container is reset along with the main one, so that the settings below are looked
  // up afresh and not left over from the first run.
  CoreGameContainer::Reset();
  RunOnline(Manager().FetchAllData(false));
  EXPECT_EQ(LevelSettings()->CoinWorth, 250);
}

TEST_F(ServerRemoteConfigTest, ALiveOpsEventsLoaderTakesTheServersCopyOverItsBuiltInAsset) {
  _server->WriteSystemObject("RemoteConfig", "TestLiveopsConfig",
                             R"({"eventId":"ServerTestEvent","duration":{"days":2},"hasAutoStart":false})");
  ASSERT_TRUE(StartUpPass());
  live_ops::TestConfigLoader loader;
  const auto config = RunOnline(loader.LoadConfig("TestLiveopsConfig"));
  ASSERT_TRUE(config);
  // The loader returns the general event type, so the cast checks that the text was read as the
  // specific class.
  EXPECT_NE(dynamic_cast<live_ops::TestLiveopsConfig*>(config.get()), nullptr);
  EXPECT_EQ(config->eventId, "ServerTestEvent");
  EXPECT_EQ(config->duration.days, 2);
  EXPECT_FALSE(config->hasAutoStart);
}

TEST_F(ServerRemoteConfigTest, NoObjectOrAFailingServerKeepsTheCache) {
  Cache(kGameConfig, R"({"CoinWorth":260})");
  ASSERT_TRUE(StartUpPass());
  EXPECT_EQ(CountLines("NakamaRemoteConfigCatcher: 0 object(s) under RemoteConfig/GameConfig"), 1);
  EXPECT_EQ(Game()->CoinWorth, 260);

  // The server answered the health check, then fails the storage read.
  MainContainer::Reset();
  _server->Stop();
  // Claims a healthy server although it is gone, which sends the pass on to storage reads that
  // fail. With false the sources would not be asked and no error would be logged.
  RunOnline(Manager().FetchAllData(true));
  // One failed read for each configuration the game's repository fetches from the server.
  int fromServer = 0;
  // Counting from the repository itself keeps the expected number right when entries are added to
  // it. The search is for part of the name because entries may carry the module's identity after
  // it.
  for (const auto& model : h.world().assets().Load<online::RemoteConfigDataRepo>("RemoteConfigRepo")->models)
    if (model.remoteCatcherType.find("NakamaRemoteConfigCatcher") != std::string::npos) ++fromServer;
  EXPECT_EQ(CountLines("❌ NakamaRemoteConfigCatcher Error: "), fromServer);
  EXPECT_EQ(Cached(kGameConfig), R"({"CoinWorth":260})");
  EXPECT_EQ(Game()->CoinWorth, 260);
}

}  // namespace
}  // namespace remoteconfigtest
