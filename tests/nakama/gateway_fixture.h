/*
 * Gives each gateway test its own asset folder, a devserver on the loopback and a manager with a
 * fixed device id and a clock the test can shift. A test starts the server or writes a
 * configuration first, then asks for the manager, and runs its tasks through Await. Requests and
 * captured log lines are counted afterwards to see what the gateway did.
 */
#pragma once
// A gateway wired to a loopback server through a configuration asset in a folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "online/nakama/nakama_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "tests/net/loopback.h"
#include "tools/devserver/dev_server.h"

namespace gatewaytest {

inline constexpr char kServerKey[] = "gateway-test-key";
inline constexpr char kDeviceId[] = "gateway-device-7f3a91c2";

inline int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class GatewayTest : public ::testing::Test {
 protected:
  GatewayTest() {
    static int counter = 0;
    // The process id keeps parallel runs apart and the counter keeps fixtures within one process
    // apart.
    _assets = std::filesystem::temp_directory_path() /
              ("kashi-gateway-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(_assets / "config");
    _harness.world().assets().SetRoots({_assets});
  }
  ~GatewayTest() override {
    // The manager goes first, while the server and harness still exist. The error code keeps a
    // failed removal from throwing out of the destructor.
    _manager.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_assets, ignored);
  }

  // Starts the devserver (on `port`, 0: any) and points the configuration at it.
  void StartServer(int port = 0) {
    devserver::DevServerConfig config;
    config.serverKey = kServerKey;
    _server = std::make_unique<devserver::DevServer>(config);
    // Start returns the port in use, which is the only way to learn it when 0 was asked for.
    WriteConfig(_server->Start(port));
  }
  void WriteConfig(int port, const std::string& key = kServerKey) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // cached configuration is dropped and read anew.
    std::ofstream(_assets / "config/NakamaConfig.json")
        << R"({"serverKey":")" << key << R"(","host":"127.0.0.1","port":)" << port << "}";
    _harness.world().assets().UnloadUnusedAssets();
  }
  online::NakamaManager& Manager() {
    if (!_manager) {
      _manager = std::make_shared<online::NakamaManager>();
      _manager->SetDeviceIdForTests([] { return std::string(kDeviceId); });
      // The offset is read at each call, so a test can move the time after the manager has been
      // made.
      _manager->SetClockForTests([this] { return SystemNow() + _clockOffset; });
    }
    return *_manager;
  }
  template <class T>
  T Await(engine::Task<T> task, double wallLimit = 10) {
    return nettest::Await(_harness, std::move(task), wallLimit);
  }
  int CountRequests(const std::string& path) const {
    int count = 0;
    // Compares the whole path and needs a started server.
    for (const auto& r : _server->Requests()) count += r.path == path;
    return count;
  }
  int CountLines(const std::string& fragment) const {
    int count = 0;
    // A line counts once however often it holds the fragment.
    for (const auto& line : _log.Lines()) count += line.text.find(fragment) != std::string::npos;
    return count;
  }

  engine::LogCapture _log;
  engine::testkit::Harness _harness;
  std::filesystem::path _assets;
  std::unique_ptr<devserver::DevServer> _server;
  std::shared_ptr<online::NakamaManager> _manager;
  int64_t _clockOffset = 0;
};

}  // namespace gatewaytest
