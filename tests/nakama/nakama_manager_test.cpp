/*
 * Drives the gateway to the game server against live local servers: bring-up, timeouts, paced
 * retries, health probes, session renewal, RPC calls and the choice of server address. The fixture
 * supplies the manager, the asset directory, the captured log and the game clock. Bring-up happens
 * on demand, so the configuration has to be in place before the first question that needs a
 * connection. Outcomes are read from three sides: the returned value, the log lines and the
 * requests the server counted. Waits between retries pass in game time moved by Step, while the
 * limit on a single attempt is measured in real time.
 */
#include "online/nakama/nakama_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "tests/nakama/gateway_fixture.h"

using namespace gatewaytest;
using online::NakamaManager;
using Session = platform::nakama::Session;

namespace {

// The zero default matters to the RPC test: a value above zero there shows that the field was
// filled from the server's answer.
struct ServerTimeResponse {
  int64_t server_time = 0;
};
KASHI_JSON_RECORD(ServerTimeResponse, server_time)

using NakamaManagerTest = GatewayTest;

TEST_F(NakamaManagerTest, TheConstructorOnlyMakesTheWrappers) {
  auto& manager = Manager();
  EXPECT_TRUE(manager.StorageManager && manager.LeaderboardManager && manager.NakamaGameUpdateChecker &&
              manager.TournamentManager && manager.NakamaAuthenticationManager && manager.NakamaShopManager &&
              manager.NakamaGiftCodeManager);
  // Client and session stay null until something asks for a connection, and the synchronous health
  // question reports false without starting one.
  EXPECT_FALSE(manager.client());
  EXPECT_FALSE(manager.session());
  EXPECT_FALSE(manager.initializing());
  EXPECT_FALSE(manager.GetServerHealthSync());
}

TEST_F(NakamaManagerTest, BringUpLogsInConnectsTheSocketAndReportsHealth) {
  StartServer();
  EXPECT_TRUE(Await(Manager().GetServerHealth(2.5f)));
  EXPECT_TRUE(Manager().initialized());
  EXPECT_FALSE(Manager().initializing());
  EXPECT_TRUE(Manager().GetServerHealthSync());
  EXPECT_EQ(CountLines("✅ Nakama Connected!"), 1);
  EXPECT_EQ(CountRequests("/v2/account/authenticate/device"), 1);
  // A second question soon after is answered without traffic; the bring-up is not repeated.
  EXPECT_TRUE(Await(Manager().GetServerHealth(2.5f)));
  EXPECT_EQ(CountRequests("/v2/account/authenticate/device"), 1);
  // The count covers the whole test, so neither answer needed a probe: a login that has just
  // succeeded already counts as proof of health.
  EXPECT_EQ(CountRequests("/healthcheck"), 0);
}

// Writes its result through a pointer and holds the manager by reference, so both must outlive the
// spawned task. The caller keeps them in scope until both results have arrived.
engine::Task<> FetchSession(NakamaManager& manager, std::shared_ptr<Session>* out) {
  *out = co_await manager.GetSession();
}

TEST_F(NakamaManagerTest, TwoCallersDuringOneBringUpMakeOneLogin) {
  StartServer();
  std::shared_ptr<Session> first, second;
  // Neither task is awaited before the other is spawned, so the second caller arrives while the
  // first one's bring-up is still under way.
  _harness.world().tasks().Spawn(FetchSession(Manager(), &first));
  _harness.world().tasks().Spawn(FetchSession(Manager(), &second));
  ASSERT_TRUE(nettest::RunUntil(_harness, [&] { return first && second; }));
  // Compares the pointers, not the contents: both callers must hold the very same session object.
  EXPECT_EQ(first, second);
  EXPECT_EQ(CountRequests("/v2/account/authenticate/device"), 1);
}

TEST_F(NakamaManagerTest, ASilentServerTimesOutWithinTheLimitAndRetriesArePaced) {
  nettest::SilentServer silent;
  WriteConfig(silent.port());
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Await(Manager().GetServerHealth(0.5f)));
  double elapsed = nettest::SecondsSince(start);
  // The lower bound sits just under the 0.5 s limit to allow for timer rounding. It proves that
  // the attempt waited for an answer instead of failing early.
  EXPECT_GE(elapsed, 0.49);
  EXPECT_LT(elapsed, 1.5);
  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0) << "offline is no error";
  ASSERT_EQ(_log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(CountLines("❌ Nakama Connection Failed: Nakama authentication timed out!"), 1);
  // A failed login leaves the client in place without a session, so a client that is set does not
  // mean the gateway is logged in.
  EXPECT_TRUE(Manager().client());
  EXPECT_FALSE(Manager().session());
  EXPECT_FALSE(Manager().initializing());
  EXPECT_TRUE(Manager().offline());

  // Until the paced retry is due, callers hear "offline" at once; each failure doubles the wait. The
  // attempts that fail add no line.
  struct Step {
    // Game seconds to let pass before asking, counted from the previous step and not from the
    // start.
    double after;
    // Whether the question should cause a real attempt, which shows as time spent waiting on the
    // silent server.
    bool attempts;
  };
  // The waits are 2, 4 and 8 s. Nothing is due at 0 s and the first retry comes after 2. The next
  // 2 s fall short of 4, and 2 more reach it. Then 7.9 s falls short of 8, and 0.2 more passes it.
  const Step steps[] = {{0, false},   {NakamaManager::kFirstRetrySeconds, true},
                        {2, false},   {2, true},
                        {7.9, false}, {0.2, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.after);
    _harness.Step(step.after);
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Await(Manager().GetServerHealth(0.2f)));
    EXPECT_FALSE(Await(Manager().GetSession()));
    // The time covers both calls. An attempt uses up its 0.2 s limit because the server stays
    // silent, while an answer given during the wait returns at once.
    EXPECT_EQ(nettest::SecondsSince(start) >= 0.19, step.attempts);
  }
  EXPECT_EQ(_log.Lines().size(), 1u) << "one line for going offline";
}

TEST_F(NakamaManagerTest, TheRetryWaitGrowsToItsCapAndALoginEndsIt) {
  StartServer();
  // The fault stays in force for every login until ClearFaults, so each attempt gets a quick 503
  // instead of running into its time limit.
  _server->AddFault({"POST /v2/account/authenticate/device", {}, 503, devserver::Corruption::kNone, -1});
  // Asked every second for five minutes of game time, the gateway waits 2, 4, 8, 16 and 32 s between
  // its tries, and then a minute.
  std::vector<int> attemptsAt;
  // The earliest possible attempts are at 0, 2, 6, 14, 30, 62, 122, 182 and 242 s. The one after
  // would come at 302 or later, past the end of the loop. Even if each wait shows a second longer,
  // the ninth falls at 250, so the count is nine either way.
  for (int second = 0; second <= 300; ++second) {
    const int before = CountRequests("/v2/account/authenticate/device");
    EXPECT_FALSE(Await(Manager().GetServerHealth(0.5f)));
    // The answer is false whether or not a login was tried, so the server's request count is what
    // tells the two apart.
    if (CountRequests("/v2/account/authenticate/device") > before) attemptsAt.push_back(second);
    _harness.Step(1);
  }
  // Polled once a second, each wait shows as its length or a second more.
  const std::vector<int> waits{2, 4, 8, 16, 32, 60, 60, 60};
  ASSERT_EQ(attemptsAt.size(), waits.size() + 1) << ::testing::PrintToString(attemptsAt);
  for (size_t i = 0; i < waits.size(); ++i) {
    EXPECT_GE(attemptsAt[i + 1] - attemptsAt[i], waits[i]) << ::testing::PrintToString(attemptsAt);
    EXPECT_LE(attemptsAt[i + 1] - attemptsAt[i], waits[i] + 1) << ::testing::PrintToString(attemptsAt);
  }
  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(CountLines("❌ Nakama Connection Failed: "), 1);

  _server->ClearFaults();
  // Stepping by the longest wait makes the next try due, however much of the current wait was
  // left.
  _harness.Step(NakamaManager::kMaxRetrySeconds);
  EXPECT_TRUE(Await(Manager().GetServerHealth(2.5f)));
  EXPECT_FALSE(Manager().offline());
  EXPECT_EQ(CountLines("✅ The game server answers again"), 1);
}

TEST_F(NakamaManagerTest, WithNoServerTheOfflineAnswerComesAtOnceWithoutHoldingAFrame) {
  WriteConfig(nettest::ClosedPort());
  bool done = false;
  std::exception_ptr error;
  nettest::Slot<bool> healthy;
  auto before = std::chrono::steady_clock::now();
  // The task writes into these locals, so they have to stay alive until done is set.
  _harness.world().tasks().Spawn(nettest::RunInto(Manager().GetServerHealth(2.2f), &healthy, &error, &done));
  // The question is asked without waiting for the answer inside the call.
  EXPECT_LT(nettest::SecondsSince(before), 0.5);
  ASSERT_TRUE(nettest::RunUntil(
      _harness, [&] { return done; }, 2.2));
  // An empty slot would mean that the task ended without an answer, so this is checked before the
  // value is dereferenced.
  ASSERT_TRUE(healthy.value);
  EXPECT_FALSE(*healthy.value);
  EXPECT_EQ(CountLines("❌ Nakama Connection Failed: "), 1);
}

// A server whose login works and whose realtime socket never answers.
class SocketlessServer {
 public:
  // Registers both routes before starting the server, so no request can arrive ahead of its
  // handler. The handlers capture this, which ties them to the object's address.
  SocketlessServer() {
    // Builds a token of three parts joined by dots, where only the claims in the middle vary. The
    // expiry is the one claim that differs between the session token and the refresh token.
    auto jwt = [](int64_t exp) {
      std::string claims = R"({"uid":"u-1","usn":"player","exp":)" + std::to_string(exp) + "}";
      std::string encoded;
      // This is the URL form of base64, with - and _ as the last two characters and no padding at
      // the end.
      static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
      // Bits are collected here and taken off six at a time. Old bits are shifted out of the top,
      // which does no harm because the mask keeps just the six wanted. Three bytes make 24 bits
      // and so exactly four characters.
      uint32_t buffer = 0;
      int bits = 0;
      for (unsigned char c : claims) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) encoded += alphabet[(buffer >> (bits -= 6)) & 63];
      }
      // Two or four bits may be left over. They are moved to the top of a last group of six and
      // filled with zeros: two bits are shifted left by four.
      if (bits > 0) encoded += alphabet[(buffer << (6 - bits)) & 63];
      return "eyJhbGciOiJIUzI1NiJ9." + encoded + ".c2ln";
    };
    _server.server().Post("/v2/account/authenticate/device", [this, jwt](const auto&, auto& res) {
      ++logins;
      // The session lasts a minute and its refresh token an hour, so neither expires during the
      // test and the second login cannot be put down to expiry.
      res.set_content(R"({"token":")" + jwt(SystemNow() + 60) + R"(","refresh_token":")" +
                          jwt(SystemNow() + 3600) + R"("})",
                      "application/json");
    });
    _server.server().Get("/ws", [](const auto&, auto& res) {
      // Twice the 0.4 s limit that the test sets, so the caller's timeout comes before the 503.
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.status = 503;
    });
    _server.Start();
  }
  int port() const { return _server.port(); }
  // Atomic because the handler counts on the server's thread while the test reads it from its own.
  std::atomic<int> logins{0};

 private:
  // Declared after the counter, so it is destroyed first and the counter outlives the handlers
  // that increment it.
  nettest::LoopbackServer<> _server;
};

TEST_F(NakamaManagerTest, ASocketThatDoesNotConnectInTimeLeavesASessionButNoConnection) {
  SocketlessServer server;
  WriteConfig(server.port());
  EXPECT_TRUE(Await(Manager().GetServerHealth(0.4f)));  // a client and a session exist
  EXPECT_EQ(CountLines("❌ Nakama Connection Failed: Nakama socket connection timed out!"), 1);
  // Health asks for a client and a session, while initialized() also requires the socket, so here
  // the two disagree.
  EXPECT_TRUE(Manager().GetServerHealthSync());
  EXPECT_FALSE(Manager().initialized());
  // The next health question brings the connection up again.
  Await(Manager().GetServerHealth(0.4f));
  EXPECT_EQ(server.logins.load(), 2);
  _manager.reset();  // closes its connections before the stub stops
}

TEST_F(NakamaManagerTest, AMissingConfigurationFailsTheCallerAndDoesNotWedgeTheGateway) {
  // No configuration has been written yet, so the bring-up fails on the missing asset and the
  // exception reaches the caller instead of becoming an offline answer.
  EXPECT_THROW(Await(Manager().InitializeAsync(2.5f)), engine::AssetNotFound);
  EXPECT_FALSE(Manager().initializing());
  // The next caller tries again instead of waiting for ever.
  EXPECT_THROW(Await(Manager().InitializeAsync(2.5f), 2), engine::AssetNotFound);
  EXPECT_THROW(Await(Manager().GetServerHealth(2.5f), 2), engine::AssetNotFound);
  EXPECT_THROW(Await(Manager().GetSession(), 2), engine::AssetNotFound);

  // The same manager is used again, so the earlier failures must not have left anything behind
  // that blocks a later bring-up.
  StartServer();
  EXPECT_TRUE(Await(Manager().GetServerHealth(2.5f)));
}

TEST_F(NakamaManagerTest, HealthFollowsTheServerAfterTheBringUp) {
  StartServer();
  // The port is kept so that the restarted server can listen where the existing client still
  // connects.
  int port = _server->Port();
  ASSERT_TRUE(Await(Manager().GetServerHealth(2.5f)));
  _server->Stop();
  // Within the freshness window the last answer stands; past it, a probe finds the server gone.
  EXPECT_TRUE(Await(Manager().GetServerHealth(0.5f)));
  _harness.Step(NakamaManager::kHealthFreshSeconds + 0.1);
  EXPECT_FALSE(Await(Manager().GetServerHealth(0.5f)));
  // Losing the server after the bring-up changes the health answer but does not undo the bring-up.
  EXPECT_TRUE(Manager().initialized());

  StartServer(port);
  EXPECT_FALSE(Await(Manager().GetServerHealth(0.5f)));  // the failed probe is still fresh
  _harness.Step(NakamaManager::kHealthFreshSeconds + 0.1);
  EXPECT_TRUE(Await(Manager().GetServerHealth(0.5f)));
  // The earlier probe found nobody listening, so the one counted is the probe that reached the
  // restarted server.
  EXPECT_EQ(CountRequests("/healthcheck"), 1);
}

TEST_F(NakamaManagerTest, GetSessionLogsInRefreshesOrLogsInAgainAsTheTokensExpire) {
  StartServer();
  auto session = Await(Manager().GetSession());
  ASSERT_TRUE(session);
  EXPECT_EQ(CountLines("⚠️ Session expired or null!"), 0);
  std::string firstToken = session->AuthToken();

  // The session token has expired, its refresh token has not: a refresh.
  _server->AdvanceClock(std::chrono::seconds(61));
  _clockOffset = 61;
  auto refreshed = Await(Manager().GetSession());
  EXPECT_EQ(CountLines("⚠️ Session expired or null! Refreshing or re-authenticating..."), 1);
  EXPECT_EQ(CountLines("✅ Session refreshed successfully!"), 1);
  EXPECT_NE(refreshed->AuthToken(), firstToken);
  EXPECT_EQ(refreshed->UserId(), session->UserId());

  // Both have expired: a fresh login, as the same account.
  _server->AdvanceClock(std::chrono::seconds(3700));
  _clockOffset += 3700;
  auto renewed = Await(Manager().GetSession());
  EXPECT_EQ(CountLines("✅ Re-authenticated successfully!"), 1);
  EXPECT_EQ(renewed->UserId(), session->UserId());
  EXPECT_FALSE(renewed->IsExpired(SystemNow() + _clockOffset));
  // Two logins and one refresh in total: once the refresh token had expired too, the manager went
  // straight to a login without sending a refresh that could not succeed.
  EXPECT_EQ(CountRequests("/v2/account/authenticate/device"), 2);
  EXPECT_EQ(CountRequests("/v2/account/session/refresh"), 1);
}

TEST_F(NakamaManagerTest, AFailedRefreshKeepsTheOldSession) {
  StartServer();
  auto session = Await(Manager().GetSession());
  std::string token = session->AuthToken();
  _server->Stop();
  // Moving the manager's clock alone is enough here, since the stopped server has no part in
  // judging the token.
  _clockOffset = 61;
  auto kept = Await(Manager().GetSession());
  EXPECT_EQ(CountLines("❌ Failed to refresh or re-authenticate: "), 1);
  // The caller gets the old session back, not null, even though it has expired. A session that is
  // set is therefore no proof that its token still works.
  EXPECT_EQ(kept, session);
  EXPECT_EQ(kept->AuthToken(), token);
}

TEST_F(NakamaManagerTest, CallRpcModuleReadsTheAnswerOrYieldsNoneWithOneErrorLine) {
  StartServer();
  auto time = Await(Manager().CallRpcModule<ServerTimeResponse>("get_server_unix_time", ""));
  ASSERT_TRUE(time);
  EXPECT_GT(time->server_time, 0);

  // Spoils the payload of a single answer, so the call reaches the server and fails on reading the
  // reply.
  devserver::RouteFault garbled;
  garbled.route = "POST /v2/rpc/get_server_unix_time";
  garbled.corruption = devserver::Corruption::kPayload;
  garbled.count = 1;
  _server->AddFault(garbled);
  EXPECT_FALSE(Await(Manager().CallRpcModule<ServerTimeResponse>("get_server_unix_time", "")));
  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(CountLines("RPC Error get_server_unix_time "), 1);
}

TEST_F(NakamaManagerTest, CallRpcModuleAfterAFailedBringUpDoesNotRetryIt) {
  WriteConfig(nettest::ClosedPort());
  EXPECT_FALSE(Await(Manager().GetServerHealth(1.0f)));
  ASSERT_TRUE(Manager().client());
  StartServer();  // too late: the client is set, the session is not
  EXPECT_FALSE(Await(Manager().CallRpcModule<ServerTimeResponse>("get_server_unix_time", "")));
  // Offline already said so once; the call that cannot start adds no line of its own.
  EXPECT_EQ(CountLines("RPC Error get_server_unix_time "), 0);
  EXPECT_EQ(CountLines("❌ Nakama Connection Failed: "), 1);
  // The server is now up and would have recorded a request, so zero for both routes shows that the
  // call gave up before sending anything.
  EXPECT_EQ(CountRequests("/v2/account/authenticate/device"), 0);
  EXPECT_EQ(CountRequests("/v2/rpc/get_server_unix_time"), 0);
}

TEST_F(NakamaManagerTest, ChangeDisplayNameUpdatesTheAccountInTheBackground) {
  Manager().ChangeDisplayName("nobody");  // no session yet: nothing happens, nothing escapes
  StartServer();
  auto session = Await(Manager().GetSession());
  Manager().ChangeDisplayName("بازیکن");
  auto client = Manager().client();
  // ChangeDisplayName gives the caller nothing to await, so the test keeps the world running until
  // the server has seen the request.
  ASSERT_TRUE(nettest::RunUntil(
      _harness, [&] { return CountRequests("/v2/account") >= 1; }, 5));
  // Asks the server directly through the client, so the name checked is the one stored and not one
  // remembered by the manager.
  auto account = Await(client->GetAccount(session));
  EXPECT_EQ(account.user.displayName, "بازیکن");
  EXPECT_EQ(account.user.username, session->Username());
}

TEST_F(NakamaManagerTest, NoLogLineCarriesTheServerKeyATokenOrTheDeviceId) {
  StartServer();
  // Tokens are added as they are handed out, because a refresh replaces them and the earlier ones
  // must stay out of the log too. The set absorbs a session that comes back unchanged.
  std::set<std::string> secrets = {kServerKey, kDeviceId};
  auto remember = [&](const std::shared_ptr<Session>& s) {
    if (!s) return;
    secrets.insert(s->AuthToken());
    secrets.insert(s->RefreshToken());
  };
  remember(Await(Manager().GetSession()));
  _server->AdvanceClock(std::chrono::seconds(61));
  _clockOffset = 61;
  remember(Await(Manager().GetSession()));
  Await(Manager().CallRpcModule<ServerTimeResponse>("no_such_procedure", "{}"));
  Await(Manager().StorageManager->SavePlayerDataAsync(R"({"coins":1})"));
  Await(Manager().StorageManager->DeleteDataAsync("PlayerSavedData", kDeviceId));
  // With the server gone and the clock moved on, the next call takes the failing renewal path,
  // whose error line is checked as well.
  _server->Stop();
  _clockOffset += 3700;
  remember(Await(Manager().GetSession()));
  WriteConfig(nettest::ClosedPort(), "another-secret-key");
  secrets.insert("another-secret-key");
  // A second manager is needed to pick up the new key, since the first one already has its client.
  auto fresh = std::make_shared<NakamaManager>();
  fresh->SetDeviceIdForTests([] { return std::string(kDeviceId); });
  Await(fresh->GetServerHealth(0.5f));

  // Guards against an empty pass: with nothing logged, the loop below would check nothing.
  ASSERT_GE(_log.Lines().size(), 6u);
  for (const auto& line : _log.Lines())
    for (const auto& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

}  // namespace

namespace {

TEST_F(NakamaManagerTest, TheDeviceLogsInWithThePlayersUniqueId) {
  // The fixture's directory goes in front of the default roots, which stay available for whatever
  // the player data needs.
  auto roots = engine::Assets::DefaultRoots();
  roots.insert(roots.begin(), _assets);
  _harness.world().assets().SetRoots(roots);
  // The container is shared by the whole process, so it is reset before the test to start clean
  // and after it so that this id does not reach other tests.
  foundation::MainContainer::ResetForTests();
  foundation::MainContainer::DataManager()->Initialize();
  foundation::MainContainer::DataManager()->SetPlayerUniqueId("unique-id-from-player-data");
  NakamaManager manager;
  EXPECT_EQ(manager.PlayerUniqueId(), "unique-id-from-player-data");
  foundation::MainContainer::ResetForTests();
}

}  // namespace

namespace {
using online::ApplyNakamaConfigOverride;
using online::NakamaConfig;
using online::NakamaConfigOverride;

TEST(NakamaConfigOverrideTest, AServerAddressReplacesTheAssetsOrIsRefusedWhole) {
  struct Case {
    const char* url;
    bool ok;
    // The host, port and ssl columns are compared for accepted addresses alone; rows with ok set
    // to false leave them blank.
    const char* host;
    int port;
    bool ssl;
  } cases[] = {
      {"http://127.0.0.1:7351", true, "127.0.0.1", 7351, false},
      {"https://play.example:8443/", true, "play.example", 8443, true},
      {"https://play.example", true, "play.example", 443, true},
      {"ftp://127.0.0.1:7350", false, "", 0, false},
      {"http://127.0.0.1:0", false, "", 0, false},
      {"http://127.0.0.1:99999", false, "", 0, false},
      {"http://:7350", false, "", 0, false},
      {"http://127.0.0.1:7350/v2", false, "", 0, false},
      // Plain HTTP only to this machine: anywhere else tokens and codes would cross the network in clear.
      {"http://localhost:7350", true, "localhost", 7350, false},
      {"http://127.3.0.9:7350", true, "127.3.0.9", 7350, false},
      {"http://[::1]:7350", true, "[::1]", 7350, false},
      {"http://play.example:7350", false, "", 0, false},
      {"http://127.0.0.1.play.example:7350", false, "", 0, false},
      {"http://127.0.0.256:7350", false, "", 0, false},
      {"http://10.0.0.2:7350", false, "", 0, false},
  };
  for (const Case& c : cases) {
    // A new config for each case, filled with values that no row expects, so a match proves that
    // the override wrote the field.
    NakamaConfig config;
    config.host = "asset-host";
    config.port = 1;
    config.serverKey = "asset-key";
    std::string error;
    EXPECT_EQ(ApplyNakamaConfigOverride({c.url, "", ""}, config, error), c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(config.host, c.host) << c.url;
    EXPECT_EQ(config.port, c.port) << c.url;
    EXPECT_EQ(config.useSSL, c.ssl) << c.url;
    EXPECT_EQ(config.serverKey, "asset-key") << "no key named: the asset's stays";
  }
  NakamaConfig config;
  std::string error;
  ASSERT_FALSE(ApplyNakamaConfigOverride({"http://play.example:7350", "", ""}, config, error));
  // The message has to name the refused host and the scheme it needs, so that whoever set the
  // address can correct it.
  EXPECT_NE(error.find("play.example needs https://"), std::string::npos) << error;
}

TEST_F(NakamaManagerTest, AnAssetAskingForPlainHttpToAnotherMachineIsRefusedBeforeAnyRequest) {
  StartServer();
  std::ifstream in(_assets / "config/NakamaConfig.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  // Nine is the length of the loopback address being replaced. If the text were not found, replace
  // would throw and the test would fail here.
  text.replace(text.find("127.0.0.1"), 9, "play.example");
  // The temporary stream closes at the end of the statement, so the new text is on disk before the
  // manager reads it.
  std::ofstream(_assets / "config/NakamaConfig.json") << text;
  // Lets go of loaded assets so that the rewritten file is read instead of an earlier copy.
  _harness.world().assets().UnloadUnusedAssets();
  EXPECT_THROW(Await(Manager().GetServerHealth(2.5f)), std::runtime_error);
  // The server is running and would have counted a login, so zero shows that the refusal came
  // before any traffic.
  EXPECT_EQ(CountRequests("/v2/account/authenticate/device"), 0);
}
}  // namespace

TEST_F(NakamaManagerTest, TheGatewayLogsInWhereTheOverrideSends) {
  StartServer();
  int port = 0;
  // Point the asset at a dead port and the override at the live server with its key.
  std::ifstream in(_assets / "config/NakamaConfig.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto at = text.find("\"port\":");
  // Seven is the length of the quoted key with its colon; stoi skips spaces and stops after the
  // digits. The port must be read now, because WriteConfig below replaces the file.
  port = std::stoi(text.substr(at + 7));
  WriteConfig(1, "wrong-key");
  online::SetNakamaConfigOverride({"http://127.0.0.1:" + std::to_string(port), kServerKey, ""});
  bool healthy = Await(Manager().GetServerHealth(2.5f));
  // The override is global state, so it is cleared before the checks and the result is held in a
  // local until then.
  online::SetNakamaConfigOverride({});
  EXPECT_TRUE(healthy);
  EXPECT_EQ(CountRequests("/v2/account/authenticate/device"), 1);
}
