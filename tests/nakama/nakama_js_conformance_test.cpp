// The reference JavaScript client against the devserver, and our client reading what it wrote: the two
// clients and the server agree on the wire format.
#include "kashi_build_paths.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/nakama/nakama_client.h"
#include "tests/net/loopback.h"
#include "tools/devserver/dev_server.h"

using namespace platform::nakama;

namespace {

// Runs a shell command and returns its exit status and output.
int RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output->append(buffer, n);
  int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NakamaJsConformance, TheReferenceClientAndOursAgreeWithTheDevserver) {
  std::string ignored;
  if (RunCommand("command -v node", &ignored) != 0)
    GTEST_SKIP() << "Node.js is not installed, so the check against @heroiclabs/nakama-js cannot run";
  std::filesystem::path root = KASHI_SOURCE_DIR;
  ASSERT_TRUE(std::filesystem::exists(root / "node_modules/@heroiclabs/nakama-js/package.json"))
      << "@heroiclabs/nakama-js is not installed: scripts/setup.sh installs it (npm install "
         "--ignore-scripts)";

  devserver::DevServerConfig config;
  config.serverKey = "conformance-key";
  devserver::DevServer server(config);
  int port = server.Start();
  const std::string deviceId = "conformance-device-0001";
  std::string output;
  int status = RunCommand("timeout 60 node " + (root / "tests/nakama/nakama_js_conformance.cjs").string() +
                              " " + std::to_string(port) + " " + config.serverKey + " " + deviceId,
                          &output);
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("ok: refresh rotates the refresh token"), std::string::npos) << output;

  // What the reference client stored, our client reads back as the same account's.
  engine::testkit::Harness harness;
  ClientConfig clientConfig;
  clientConfig.port = port;
  clientConfig.serverKey = config.serverKey;
  NakamaClient client(clientConfig);
  auto session = nettest::Await(harness, client.AuthenticateDevice(deviceId));
  EXPECT_FALSE(session->Created());
  EXPECT_NE(output.find("user " + session->UserId()), std::string::npos) << output;
  auto objects = nettest::Await(
      harness, client.ReadStorageObjects(session, {{"PlayerSavedData", "from_js", session->UserId()}}));
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(objects[0].value).at("coins"), 7);
}

}  // namespace
