#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"
#include "tools/devserver/dev_server.h"
#include "tools/devserver/event_server.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game binary against the devserver and its event server, each on a free loopback port, as a player
// runs it with --server: a data folder of its own, the game's own start-up and device id.
class OnlineAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kashi_online_app_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    server = std::make_unique<devserver::DevServer>();
    port = server->Start(0);
    events = std::make_unique<devserver::EventServer>();
    eventPort = events->Start(0);
    std::ofstream(dir / "events-ca.pem") << events->CaPem();
  }
  void TearDown() override {
    events.reset();
    server.reset();
    fs::remove_all(dir);
  }

  // The binary's exit code (-1 when it did not exit normally); its stderr is kept in stderr.txt.
  int Run(int frames, const std::string& serverUrl = "", const std::string& extra = "") {
    const std::string url = serverUrl.empty() ? "http://127.0.0.1:" + std::to_string(port) : serverUrl;
    const std::string cmd =
        "env KASHI_SERVER_KEY=defaultkey KASHI_EVENT_SERVER_HOST=127.0.0.1 "
        "KASHI_EVENT_SERVER_PORT=" +
        std::to_string(eventPort) + " KASHI_EVENT_SERVER_CA_FILE='" + (dir / "events-ca.pem").string() +
        "' '" KASHI_BINARY "' --headless --server " + url + " --data-dir '" + (dir / "data").string() +
        "' --frames " + std::to_string(frames) + " " + extra + " 2>'" + (dir / "stderr.txt").string() +
        "' >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() const { return ReadText(dir / "stderr.txt"); }
  std::string StoredUniqueId() const {
    return engine::SqlitePrefs((dir / "data/prefs.db").string()).GetString("PlayerUniqueId", "");
  }
  // The accounts that device logins were answered with, in order.
  std::vector<std::string> LoggedInAccounts() const {
    std::vector<std::string> accounts;
    for (const auto& r : server->Requests())
      if (r.method == "POST" && r.path == "/v2/account/authenticate/device" && r.status == 200)
        accounts.push_back(r.userId);
    return accounts;
  }
  std::vector<devserver::EventRecord> Kept(const std::string& eventId) const {
    std::vector<devserver::EventRecord> kept;
    for (const auto& r : events->Kept())
      if (r.eventId == eventId) kept.push_back(r);
    return kept;
  }

  fs::path dir;
  std::unique_ptr<devserver::DevServer> server;
  std::unique_ptr<devserver::EventServer> events;
  int port = 0, eventPort = 0;
};

// Past the splash clip and into the main menu at 60 frames a second.
constexpr int kFrames = 300;

TEST_F(OnlineAppTest, AFreshDataFolderLogsInAndTheSecondStartReturnsToTheSameAccount) {
  ASSERT_EQ(Run(kFrames), 0) << Err();
  const std::string uniqueId = StoredUniqueId();
  EXPECT_EQ(uniqueId.size(), 32u) << "128 random bits as hex";
  EXPECT_EQ(uniqueId.find_first_not_of("0123456789abcdef"), std::string::npos);
  std::vector<std::string> first = LoggedInAccounts();
  ASSERT_FALSE(first.empty()) << Err();
  const std::string account = first.front();
  EXPECT_TRUE(server->HasAccount(account));
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [&](const std::string& a) { return a == account; }));
  const std::string log = ReadText(dir / "data/kashi.log");
  EXPECT_NE(log.find("Nakama Connected"), std::string::npos) << log;
  ASSERT_EQ(Kept("firstOpen").size(), 1u) << Err();
  EXPECT_EQ(Kept("firstOpen").front().userId, uniqueId);
  ASSERT_EQ(Kept("lastOpen").size(), 1u);

  server->ClearRequests();
  ASSERT_EQ(Run(kFrames), 0) << Err();
  EXPECT_EQ(StoredUniqueId(), uniqueId);
  std::vector<std::string> second = LoggedInAccounts();
  ASSERT_FALSE(second.empty()) << Err();
  EXPECT_EQ(std::set<std::string>(second.begin(), second.end()), std::set<std::string>{account});
  EXPECT_EQ(Kept("firstOpen").size(), 1u) << "the first open is recorded once";
  const auto received = events->Received();
  EXPECT_EQ(std::count_if(received.begin(), received.end(),
                          [](const devserver::EventRecord& r) { return r.eventId == "lastOpen"; }),
            2)
      << "every start sends its last open";

  // The id logs the device in; it never reaches the log.
  for (const std::string& text : {ReadText(dir / "data/kashi.log"), Err()})
    EXPECT_EQ(text.find(uniqueId), std::string::npos);
}

// Without a server the game plays on: a minute of game time says a handful of lines about the network,
// none of them an error, and tries the server no more often than the paced schedule.
TEST_F(OnlineAppTest, AMinuteOfflineIsCalmAndItsAttemptsArePaced) {
  // A server that refuses every login counts the attempts a server that is away would never see.
  server->AddFault({"POST /v2/account/authenticate/device", {}, 503, devserver::Corruption::kNone, -1});
  ASSERT_EQ(Run(3600), 0) << Err();
  int attempts = 0;
  for (const auto& r : server->Requests()) attempts += r.path == "/v2/account/authenticate/device";
  // Tries at 0, 2, 6, 14 and 30 seconds, and once more a minute later.
  EXPECT_GE(attempts, 1);
  EXPECT_LE(attempts, 5);
  std::vector<std::string> network, errors;
  std::istringstream log(ReadText(dir / "data/kashi.log"));
  for (std::string line; std::getline(log, line);) {
    for (const char* word : {"Nakama", "server", "Server", "RPC", "Session", "session"})
      if (line.find(word) != std::string::npos) {
        network.push_back(line);
        break;
      }
    if (line.find("[error]") != std::string::npos) errors.push_back(line);
  }
  std::string shown;
  for (const auto& line : network) shown += line + "\n";
  EXPECT_LE(network.size(), 6u) << shown;
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(std::count_if(
                network.begin(), network.end(),
                [](const std::string& l) { return l.find("Nakama Connection Failed") != std::string::npos; }),
            1)
      << shown;
}

// A build newer than the one the data folder last ran pays its reward once, through the claim popup.
TEST_F(OnlineAppTest, ANewerBuildPaysItsUpdateRewardOnce) {
  ASSERT_EQ(Run(kFrames), 0) << Err();
  auto magnets = [this] {
    return engine::SqlitePrefs((dir / "data/prefs.db").string()).GetInt("PlayerMagnetPowerup", -1);
  };
  const int before = magnets();
  ASSERT_GE(before, 0);

  // The same assets, but a newer build that rewards two magnets.
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "config");
  for (const auto& entry : fs::directory_iterator(KASHI_ASSET_DIR))
    if (entry.path().filename() != "config")
      fs::create_symlink(entry.path(), assets / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(fs::path(KASHI_ASSET_DIR) / "config"))
    if (entry.path().filename() != "GameVersionDetail.json")
      fs::create_symlink(entry.path(), assets / "config" / entry.path().filename());
  std::ofstream(assets / "config/GameVersionDetail.json")
      << R"({"bundleVersion": 2, "store": 0, "myketAppLink": "", "cafeAppLink": "",
            "onUpdateGameRewards": [{"Type": 3, "value": 2}]})";
  ASSERT_EQ(Run(kFrames, "", "--assets '" + assets.string() + "'"), 0) << Err();
  EXPECT_EQ(magnets(), before + 2);
  ASSERT_EQ(Run(kFrames, "", "--assets '" + assets.string() + "'"), 0) << Err();
  EXPECT_EQ(magnets(), before + 2) << "paid once";
}

}  // namespace
