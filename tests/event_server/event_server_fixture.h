#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/event_server/data_event_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/harness.h"
#include "tools/devserver/event_server.h"
#include "tools/devserver/tls_identity.h"

namespace event_server_test {

using namespace std::chrono_literals;
using online::event_server::DataEventManager;
using online::event_server::DataEventSettings;
using online::event_server::EventData;

// A world stepped in real time beside an HTTPS event server on loopback whose throw-away CA the client
// trusts through its extra-CA setting, and a UTC clock the test moves.
class EventServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("kashi-event-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(folder);
    StartServer(devserver::EventServerConfig{});
  }
  void TearDown() override {
    // Clients first: their flows and exchanges belong to the world.
    clients.clear();
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void StartServer(devserver::EventServerConfig config, int port = 0) {
    server.reset();
    server = std::make_unique<devserver::EventServer>(std::move(config));
    caFile = (folder / "ca.pem").string();
    devserver::WritePrivateFile(caFile, server->CaPem());
    server->Start(port);
  }

  // Settings that reach the test server; the paths and credentials come from the built-in assets.
  DataEventSettings Settings() {
    DataEventSettings settings;
    settings.url = "127.0.0.1";
    settings.port = server->Port();
    settings.extraCaFile = caFile;
    settings.requestTimeoutSeconds = 5;
    settings.firstRetrySeconds = 0.05f;
    settings.maxRetrySeconds = 0.2f;
    settings.clock = [this] { return now; };
    return settings;
  }
  DataEventManager& Client(DataEventSettings settings) {
    clients.push_back(std::make_unique<DataEventManager>(std::move(settings)));
    return *clients.back();
  }
  DataEventManager& Client() { return Client(Settings()); }

  // Steps the world with the real time that passed until `done` holds (or 10 s have gone by).
  bool RunUntil(const std::function<bool()>& done, double wallLimit = 10) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto last = start;
    while (!done()) {
      if (Clock::now() - start > std::chrono::duration<double>(wallLimit)) return false;
      std::this_thread::sleep_for(2ms);
      auto at = Clock::now();
      harness.Step(std::chrono::duration<double>(at - last).count());
      last = at;
    }
    return true;
  }
  bool Received(size_t count) {
    return RunUntil([&] { return server->Received().size() >= count; });
  }
  // Until the client has nothing left in flight: its flow ended and the HTTP layer's pump with it.
  bool Settled() {
    return RunUntil([&] { return harness.world().tasks().RunningCount() == 0; });
  }

  // The server's request log as "POST /path status" lines.
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    for (const auto& entry : server->Requests())
      lines.push_back(entry.method + " " + entry.path + " " + std::to_string(entry.status));
    return lines;
  }

  static EventData Record(const std::string& eventId, const std::string& data = "d") {
    return EventData{eventId, "player-1", data};
  }

  static inline int counter = 0;
  engine::testkit::Harness harness;
  std::filesystem::path folder;
  std::string caFile;
  std::unique_ptr<devserver::EventServer> server;
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
  std::vector<std::unique_ptr<DataEventManager>> clients;
};

inline const std::string kLogin = "POST /api/auth/login 200";
inline const std::string kReplacing = "POST /api/events 200";
inline const std::string kRepeating = "POST /api/events/unlimited 200";

}  // namespace event_server_test
