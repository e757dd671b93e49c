#pragma once
// The gateway against a loopback devserver configured for the update and shop procedures, with the
// build settings written into the test's own asset folder.
#include <fstream>
#include <string>

#include "foundation/prefs/pref_manager.h"
#include "tests/nakama/gateway_fixture.h"

namespace updatetest {

class UpdateServerTest : public gatewaytest::GatewayTest {
 protected:
  UpdateServerTest() { foundation::PrefManager::ResetForTests(); }
  ~UpdateServerTest() override { foundation::PrefManager::ResetForTests(); }

  void StartServerWith(devserver::DevServerConfig config) {
    config.serverKey = gatewaytest::kServerKey;
    _server = std::make_unique<devserver::DevServer>(config);
    WriteConfig(_server->Start());
  }
  void WriteBuild(int bundleVersion, int store = 0, const std::string& rewards = "[]") {
    std::ofstream(_assets / "config/GameVersionDetail.json")
        << R"({"bundleVersion":)" << bundleVersion << R"(,"store":)" << store
        << R"(,"myketAppLink":"https://myket.example/app/kashi","cafeAppLink":"https://cafe.example/app/kashi",)"
        << R"("onUpdateGameRewards":)" << rewards << "}";
    _harness.world().assets().UnloadUnusedAssets();
  }
  int CountLinesAt(engine::LogLevel level, const std::string& fragment) const {
    int count = 0;
    for (const auto& line : _log.Lines())
      count += line.level == level && line.text.find(fragment) != std::string::npos;
    return count;
  }
};

}  // namespace updatetest
