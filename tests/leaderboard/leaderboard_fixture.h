#pragma once
// The gateway against a loopback devserver, with the player's profile in the player data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "platform/nakama/nakama_client.h"
#include "tests/nakama/gateway_fixture.h"

namespace leaderboardtest {

// The player's unique id in the player data: it logs the device in, so it must never reach a record.
inline constexpr const char* kUniqueId = gatewaytest::kDeviceId;

class ServerTest : public gatewaytest::GatewayTest {
 protected:
  ServerTest() {
    // The player data and the build settings come from the game's own assets.
    auto roots = engine::Assets::DefaultRoots();
    roots.insert(roots.begin(), _assets);
    _harness.world().assets().SetRoots(roots);
    foundation::MainContainer::ResetForTests();
    auto& data = foundation::MainContainer::DataManager();
    data->Initialize();
    data->SetPlayerUniqueId(kUniqueId);
    data->SetPlayerName("سارا");
    data->SetPlayerAvatarKey("Avatar_3");
    data->SetPlayerAvatarFrameKey("Frame_1");
    data->SetTournamentCurrency(34);
  }
  ~ServerTest() override {
    _manager.reset();
    foundation::MainContainer::ResetForTests();
  }

  void StartServerWith(devserver::DevServerConfig config) {
    config.serverKey = gatewaytest::kServerKey;
    _server = std::make_unique<devserver::DevServer>(config);
    WriteConfig(_server->Start());
  }
  std::string MyUserId() { return Await(Manager().GetSession())->UserId(); }

  // Requests to `path`, by method.
  std::vector<devserver::RequestLogEntry> RequestsTo(const std::string& method,
                                                     const std::string& path) const {
    std::vector<devserver::RequestLogEntry> out;
    for (const auto& r : _server->Requests())
      if (r.method == method && r.path == path) out.push_back(r);
    return out;
  }
  int CountLinesAt(engine::LogLevel level, const std::string& fragment) const {
    int count = 0;
    for (const auto& line : _log.Lines())
      count += line.level == level && line.text.find(fragment) != std::string::npos;
    return count;
  }
  void ExpectNoLineHolds(const std::string& secret) const {
    for (const auto& line : _log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }

  // Another player on the same server, with a client and session of its own.
  struct OtherPlayer {
    std::shared_ptr<platform::nakama::NakamaClient> client;
    std::shared_ptr<platform::nakama::Session> session;
  };
  OtherPlayer LogInOtherPlayer(const std::string& deviceId) {
    platform::nakama::ClientConfig config;
    config.port = _server->Port();
    config.serverKey = gatewaytest::kServerKey;
    config.autoRefreshSession = false;
    OtherPlayer other;
    other.client = std::make_shared<platform::nakama::NakamaClient>(config);
    other.session = Await(other.client->AuthenticateDevice(deviceId));
    return other;
  }
};

}  // namespace leaderboardtest
