/*
 * Boots the game against a game server and an event server on loopback, and checks that the stored
 * configuration, the cohort and the two open records get through. The fixture starts both servers
 * and points the game at them before a world exists. The test fills the server's storage, opens a
 * new run, steps it until the main menu loads, then reads what each side holds. The event
 * manager's default settings are shared by the whole process, so the fixture saves them and puts
 * them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "core_game/model/game_config.h"
#include "online/event_server/data_event_manager.h"
#include "online/nakama/nakama_manager.h"
#include "online/remote_config/remote_config_manager.h"
#include "tests/startup/startup_fixture.h"
#include "tools/devserver/dev_server.h"
#include "tools/devserver/event_server.h"
#include "tools/devserver/tls_identity.h"

namespace startup_test {
namespace {

using foundation::MainContainer;
using online::event_server::DataEventManager;

constexpr char kServerKey[] = "startup-test-key";
constexpr char kNakamaCatcher[] =
    "Features.RemoteConfig.Script.Logic.NakamaRemoteConfigCatcher, Kashi, Version=1.0.0.0, Culture=neutral, "
    "PublicKeyToken=null";

// The start-up against the loopback game server and event server, with the cohort's configuration kept
// in the game server's storage beside the game's (rather than in Firebase, which has no loopback
// stand-in here).
class ServerStartUpTest : public StartUpTest {
 protected:
  void SetUp() override {
    devserver::DevServerConfig config;
    config.serverKey = kServerKey;
    _server = std::make_unique<devserver::DevServer>(config);
    // Port 0 leaves the choice to the server, which returns the port it took. This replaces the
    // closed port that the base constructor wrote, and the key has to be the one the server was
    // given.
    PointAtPort(_server->Start(0), kServerKey);

    _events = std::make_unique<devserver::EventServer>(devserver::EventServerConfig{});
    const std::string caFile = (folder() / "events-ca.pem").string();
    devserver::WritePrivateFile(caFile, _events->CaPem());
    _events->Start(0);
    _savedSettings = DataEventManager::DefaultSettings();
    DataEventManager::DefaultSettings().url = "127.0.0.1";
    DataEventManager::DefaultSettings().port = _events->Port();
    DataEventManager::DefaultSettings().extraCaFile = caFile;

    WriteAsset("RemoteConfigRepo", std::string(R"({"models":[
      {"remoteConfigType":"Features.CoreGame.Script.Model.GameConfig, Kashi, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
       "remoteCatcherType":")") + kNakamaCatcher +
                                       R"(","remoteConfigKey":"GameConfig"},
      {"remoteConfigType":"Features.AbTestSystem.Script.Model.AbtestConfig, Kashi, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
       "remoteCatcherType":")" + kNakamaCatcher +
                                       R"(","remoteConfigKey":"AbTestConfig"}]})");
  }
  // The base part prints the log of a failed test. The world is still alive at this point; the
  // base destructor drops it later.
  void TearDown() override {
    StartUpTest::TearDown();
    DataEventManager::DefaultSettings() = _savedSettings;
    _server->Stop();
  }

  std::unique_ptr<devserver::DevServer> _server;
  std::unique_ptr<devserver::EventServer> _events;
  online::event_server::DataEventSettings _savedSettings;
};

TEST_F(ServerStartUpTest, TheHealthCheckPassesTheStoredConfigurationAndCohortApplyAndTheOpenRecordsArrive) {
  _server->WriteSystemObject("RemoteConfig", "GameConfig", R"({"CoinWorth":250,"ReturnToGameCost":1200})");
  _server->WriteSystemObject("RemoteConfig", "AbTestConfig",
                             R"({"abtestCohortName":"B","testConfigModels":[]})");
  NewRun();
  const Timeline t = StartUp();
  ASSERT_GE(t.mainMenuLoaded, 0) << "the main menu never came";
  // An unanswered health check holds the menu back for 2.2 s, so an earlier request shows that the
  // server answered.
  EXPECT_LT(t.mainMenuRequested, 2.2) << "a healthy server does not keep the game to the limit";

  EXPECT_TRUE(MainContainer::NakamaManager()->GetServerHealthSync());
  EXPECT_TRUE(log.Contains("✅ Nakama Connected!"));
  auto game = MainContainer::RemoteConfigManager()->GetRemoteConfig<core_game::GameConfig>("GameConfig");
  EXPECT_EQ(game->CoinWorth, 250);
  EXPECT_EQ(game->ReturnToGameCost, 1200);
  game.reset();
  EXPECT_EQ(h().world().prefs().GetString("CohortName", ""), "B");

  // The records may still be on their way when the menu loads, so the world is stepped until two
  // are kept. If fewer come, the id check at the end fails.
  nettest::RunUntil(h(), [&] { return _events->Kept().size() >= 2; });
  // MM/dd/yyyy HH:mm:ss; no std::regex, which g++ 12 warns about under the sanitizers.
  const auto isOpenTime = [](const std::string& text) {
    // A 0 stands for one digit and the rest must match as written: 01/02/2027 03:04:05 passes,
    // while 1/2/2027 03:04:05 has 17 characters against 19 and fails.
    const std::string shape = "00/00/0000 00:00:00";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i)
      if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
        return false;
    return true;
  };
  std::vector<std::string> ids;
  for (const auto& record : _events->Kept()) {
    ids.push_back(record.eventId);
    EXPECT_EQ(record.userId, "startup-device-1");
    EXPECT_TRUE(isOpenTime(record.data)) << record.eventId << ": " << record.data;
  }
  // Either record may arrive first, but a repeated or a third one fails.
  EXPECT_THAT(ids, ::testing::UnorderedElementsAre("firstOpen", "lastOpen"));
}

}  // namespace
}  // namespace startup_test
