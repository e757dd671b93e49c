/*
 * Drives the Nakama client in two settings. The first runs it against the devserver to check
 * sessions, storage, leaderboards, the socket and the kinds of error; the second runs it against a
 * stub that records each request and returns a prepared answer, which pins down the exact wire
 * format. In both, a call is a task that Await runs on the harness until it finishes or throws.
 * Failures arrive as NakamaError, and ErrorOf turns an expected one into a value to inspect.
 */
#include "platform/nakama/nakama_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/nakama/nakama_socket.h"
#include "tests/net/loopback.h"
#include "tools/devserver/dev_server.h"

using namespace platform::nakama;
using engine::testkit::Harness;
using nettest::Await;

namespace {

constexpr char kServerKey[] = "test-server-key";

int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A call that succeeds is recorded as a test failure, and a Canceled error with no text is
// returned so that the caller's checks can still run. An exception of another type passes through.
NakamaError ErrorOf(Harness& harness, engine::Task<> task) {
  try {
    Await(harness, std::move(task));
  } catch (const NakamaError& e) {
    return e;
  }
  ADD_FAILURE() << "the call succeeded";
  return NakamaError(ErrorKind::Canceled, "");
}

ApiWriteRecord Score(int64_t score) {
  ApiWriteRecord record;
  record.score = score;
  return record;
}

// Drops a task's result so that calls of different result types fit ErrorOf and the case table.
// Exceptions still come out through the co_await.
template <class T>
engine::Task<> Discard(engine::Task<T> task) {
  co_await std::move(task);
}

class NakamaClientTest : public ::testing::Test {
 protected:
  NakamaClientTest() {
    devserver::DevServerConfig config;
    config.serverKey = kServerKey;
    _server = std::make_unique<devserver::DevServer>(config);
    _server->Start();
    // The port is known only once the server has started, so the client is made last.
    _client = MakeClient(_server->Port());
  }

  std::unique_ptr<NakamaClient> MakeClient(int port, std::string key = kServerKey, double timeout = 5) {
    ClientConfig config;
    config.port = port;
    config.serverKey = std::move(key);
    config.timeoutSeconds = timeout;
    // Reads the offset at each call, so a test can age a session after the client was made. The
    // lambda holds the fixture, so a client must not outlive it.
    config.clock = [this] { return SystemNow() + _clockOffset; };
    return std::make_unique<NakamaClient>(config);
  }

  // The device id decides the account: logging in twice with the default gives the same user, and
  // tests that need a separate account pass an id of their own.
  std::shared_ptr<Session> Login(const std::string& deviceId = "device-0001-aaaa") {
    return Await(_harness, _client->AuthenticateDevice(deviceId));
  }

  // Members are destroyed in reverse order, so the client goes before the server it talks to, and
  // the harness goes last.
  Harness _harness;
  std::unique_ptr<devserver::DevServer> _server;
  std::unique_ptr<NakamaClient> _client;
  int64_t _clockOffset = 0;
};

TEST_F(NakamaClientTest, DeviceLoginCreatesOnceAndDecodesTheTokens) {
  auto first = Login();
  EXPECT_TRUE(first->Created());
  EXPECT_FALSE(first->UserId().empty());
  EXPECT_FALSE(first->Username().empty());
  // The devserver's tokens last 60 seconds and its refresh tokens an hour; 5 seconds of tolerance
  // cover the time the login takes.
  EXPECT_NEAR(static_cast<double>(first->ExpireTime()), static_cast<double>(SystemNow() + 60), 5);
  EXPECT_NEAR(static_cast<double>(first->RefreshExpireTime()), static_cast<double>(SystemNow() + 3600), 5);
  EXPECT_FALSE(first->IsExpired(SystemNow()));

  auto again = Login();
  EXPECT_FALSE(again->Created());
  EXPECT_EQ(again->UserId(), first->UserId());

  auto named = Await(_harness, _client->AuthenticateDevice("device-0002-bbbb", std::string("kashi_player")));
  EXPECT_EQ(named->Username(), "kashi_player");

  // The third argument forbids creating an account, so an unknown device is refused. Status 404
  // comes with gRPC code 5, not found.
  auto refused =
      ErrorOf(_harness, Discard(_client->AuthenticateDevice("device-0003-cccc", std::nullopt, false)));
  EXPECT_EQ(refused.kind(), ErrorKind::Api);
  EXPECT_EQ(refused.httpStatus(), 404);
  EXPECT_EQ(refused.grpcCode(), 5);
}

TEST_F(NakamaClientTest, AWrongServerKeyIsAnApiErrorThatNamesNoKey) {
  auto client = MakeClient(_server->Port(), "not-the-key");
  auto error = ErrorOf(_harness, Discard(client->AuthenticateDevice("device-0001-aaaa")));
  EXPECT_EQ(error.kind(), ErrorKind::Api);
  EXPECT_EQ(error.httpStatus(), 401);
  // gRPC code 16 is unauthenticated, the counterpart of HTTP 401.
  EXPECT_EQ(error.grpcCode(), 16);
  // Error texts tend to end up in logs, so the key that was sent must not appear in one.
  EXPECT_EQ(std::string(error.what()).find("not-the-key"), std::string::npos) << error.what();
}

TEST_F(NakamaClientTest, RefreshRotatesBothTokensAndTheOldRefreshTokenIsSpent) {
  auto session = Login();
  std::string oldToken = session->AuthToken();
  std::string oldRefresh = session->RefreshToken();
  // A refresh changes the session object in place, so this separate copy is what still holds the
  // old pair for the replay below.
  auto stale = Session::Restore(oldToken, oldRefresh);
  // Moves the server's time on, so the new tokens are issued at a different second from the old
  // ones.
  _server->AdvanceClock(std::chrono::seconds(2));
  auto refreshed = Await(_harness, _client->SessionRefresh(session));
  EXPECT_EQ(refreshed, session);  // updated in place
  EXPECT_NE(session->AuthToken(), oldToken);
  EXPECT_NE(session->RefreshToken(), oldRefresh);
  EXPECT_EQ(session->UserId(), stale->UserId());

  // A refresh token works once. The copy's token was spent by the refresh above, so using it again
  // gives 401.
  auto replay = ErrorOf(_harness, Discard(_client->SessionRefresh(stale)));
  EXPECT_EQ(replay.kind(), ErrorKind::Api);
  EXPECT_EQ(replay.httpStatus(), 401);
  // The session still works with the new token.
  Await(_harness, _client->GetAccount(session));
}

TEST_F(NakamaClientTest, ACallRefreshesASessionAboutToExpireFirst) {
  auto session = Login();
  std::string oldToken = session->AuthToken();
  _clockOffset = 58;  // two seconds left: inside the five-minute margin
  // Drops the login from the list, so the two requests counted below belong to GetAccount alone.
  _server->ClearRequests();
  Await(_harness, _client->GetAccount(session));
  EXPECT_NE(session->AuthToken(), oldToken);
  auto requests = _server->Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The order matters: the account must be asked for with the new token, so the refresh has to be
  // finished first.
  EXPECT_EQ(requests[0].path, "/v2/account/session/refresh");
  EXPECT_EQ(requests[1].path, "/v2/account");
}

TEST_F(NakamaClientTest, AccountUpdateIsReadBack) {
  auto session = Login("device-0004-dddd");
  ApiAccountUpdate update;
  // A name outside ASCII shows that the text survives the way to the server and back.
  update.displayName = "کاشی";
  update.username = session->Username();
  Await(_harness, _client->UpdateAccount(session, update));
  ApiAccount account = Await(_harness, _client->GetAccount(session));
  EXPECT_EQ(account.user.id, session->UserId());
  EXPECT_EQ(account.user.displayName, "کاشی");
  EXPECT_EQ(account.user.username, session->Username());
  ASSERT_EQ(account.devices.size(), 1u);
  EXPECT_EQ(account.devices[0].id, "device-0004-dddd");
}

TEST_F(NakamaClientTest, RpcSendsThePayloadAndReturnsTheProceduresText) {
  auto session = Login();
  ApiRpc time = Await(_harness, _client->Rpc(session, "get_server_unix_time", ""));
  EXPECT_EQ(time.id, "get_server_unix_time");
  // The payload is text that holds JSON, not part of the decoded answer, so it takes a parse of
  // its own.
  auto payload = nlohmann::json::parse(time.payload);
  EXPECT_GT(payload.at("server_time").get<int64_t>(), 0);

  // The data member is itself JSON inside a string, so its quotes are escaped once here and again
  // when the client wraps the whole payload.
  ApiRpc written = Await(_harness, _client->Rpc(session, "write_game_data_model",
                                                R"({"playerId":"p","data":"{\"shouldFetchData\":false}"})"));
  EXPECT_EQ(nlohmann::json::parse(written.payload).at("status"), 200);

  auto missing = ErrorOf(_harness, Discard(_client->Rpc(session, "no_such_procedure", "")));
  EXPECT_EQ(missing.kind(), ErrorKind::Api);
  EXPECT_EQ(missing.httpStatus(), 404);
}

TEST_F(NakamaClientTest, StorageWritesReadsListsAndDeletesWithPermissions) {
  auto owner = Login("device-0005-eeee");
  // The empty string is the version, which makes the write unconditional. The two ones are the
  // read and write permissions that are checked after the read below.
  ApiWriteStorageObject object{"PlayerSavedData", "slot", R"({"coins":12})", "", 1, 1};
  auto acks = Await(_harness, _client->WriteStorageObjects(owner, {object}));
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].key, "slot");
  EXPECT_EQ(acks[0].userId, owner->UserId());
  EXPECT_FALSE(acks[0].version.empty());

  auto read =
      Await(_harness, _client->ReadStorageObjects(owner, {{"PlayerSavedData", "slot", owner->UserId()}}));
  ASSERT_EQ(read.size(), 1u);
  // Compared as parsed JSON, so spacing or member order changed by the store does not matter.
  EXPECT_EQ(nlohmann::json::parse(read[0].value), nlohmann::json::parse(R"({"coins":12})"));
  EXPECT_EQ(read[0].permissionRead, 1);
  EXPECT_EQ(read[0].permissionWrite, 1);
  EXPECT_EQ(read[0].version, acks[0].version);

  auto list = Await(_harness, _client->ListStorageObjects(owner, "PlayerSavedData", owner->UserId()));
  ASSERT_EQ(list.objects.size(), 1u);

  // Read permission 1: another account sees nothing.
  auto stranger = Login("device-0006-ffff");
  auto hidden =
      Await(_harness, _client->ReadStorageObjects(stranger, {{"PlayerSavedData", "slot", owner->UserId()}}));
  // A forbidden read is not an error: the object is simply absent from the answer, as if it did
  // not exist.
  EXPECT_TRUE(hidden.empty());

  // A version that does not match refuses the write.
  ApiWriteStorageObject stale = object;
  stale.version = "not-the-version";
  auto conflict = ErrorOf(_harness, Discard(_client->WriteStorageObjects(owner, {stale})));
  EXPECT_EQ(conflict.kind(), ErrorKind::Api);

  // The user id is left empty here, as a delete acts on the caller's own objects; the read below
  // names the owner again.
  Await(_harness, _client->DeleteStorageObjects(owner, {{"PlayerSavedData", "slot", ""}}));
  auto gone =
      Await(_harness, _client->ReadStorageObjects(owner, {{"PlayerSavedData", "slot", owner->UserId()}}));
  EXPECT_TRUE(gone.empty());
}

TEST_F(NakamaClientTest, LeaderboardAndTournamentRecords) {
  auto session = Login("device-0007-gggg");
  // The board must exist before a record is written. It sorts high to low and keeps the best
  // score.
  Await(_harness, _client->Rpc(session, "create_leaderboard",
                               R"({"id":"global","sort_order":"desc","operator":"best"})"));
  ApiWriteRecord record{9'000'000'000LL, 3, R"({"avatar":"a1"})", ApiOperator::NoOverride};
  ApiLeaderboardRecord written = Await(_harness, _client->WriteLeaderboardRecord(session, "global", record));
  EXPECT_EQ(written.score, 9'000'000'000LL);  // past 32 bits, so only a string carries it exactly
  EXPECT_EQ(written.subscore, 3);
  EXPECT_EQ(written.ownerId, session->UserId());

  auto board = Await(_harness, _client->ListLeaderboardRecords(session, "global", {session->UserId()}));
  ASSERT_EQ(board.records.size(), 1u);
  EXPECT_EQ(board.records[0].rank, 1);
  // The owner records answer the ids passed in the call and come apart from the ranked page, so
  // the single player appears in both lists.
  ASSERT_EQ(board.ownerRecords.size(), 1u);
  EXPECT_EQ(board.ownerRecords[0].metadata.find("a1") != std::string::npos, true);

  auto tournaments = Await(_harness, _client->ListTournaments(session));
  auto weekly = std::find_if(tournaments.tournaments.begin(), tournaments.tournaments.end(),
                             [](const auto& t) { return t.id == "weekly_tournament"; });
  ASSERT_NE(weekly, tournaments.tournaments.end());
  // The refusal below depends on this: a tournament open to all would accept the score without a
  // join.
  EXPECT_TRUE(weekly->joinRequired);
  EXPECT_GT(weekly->nextReset, SystemNow());

  auto notJoined =
      ErrorOf(_harness, Discard(_client->WriteTournamentRecord(session, "weekly_tournament", Score(5))));
  EXPECT_EQ(notJoined.kind(), ErrorKind::Api);
  Await(_harness, _client->JoinTournament(session, "weekly_tournament"));
  // The same call as the refused one, so joining is the only thing that made the difference.
  auto entry = Await(_harness, _client->WriteTournamentRecord(session, "weekly_tournament", Score(5)));
  EXPECT_EQ(entry.score, 5);
  auto records =
      Await(_harness, _client->ListTournamentRecords(session, "weekly_tournament", {session->UserId()}));
  ASSERT_EQ(records.records.size(), 1u);
  EXPECT_EQ(records.records[0].ownerId, session->UserId());
}

TEST_F(NakamaClientTest, TheRealtimeSocketConnectsWithTheTokenAndCloses) {
  auto session = Login();
  auto socket = _client->NewSocket();
  Await(_harness, socket->ConnectAsync(session, false, 5, "en"));
  EXPECT_TRUE(socket->IsConnected());
  Await(_harness, socket->CloseAsync());
  EXPECT_FALSE(socket->IsConnected());

  // Keeps the header and the claims and replaces what follows the last dot, the signature. Restore
  // reads the claims without checking it, so the refusal has to come from the server.
  auto forged =
      Session::Restore(session->AuthToken().substr(0, session->AuthToken().rfind('.')) + ".forged", "");
  auto refused = _client->NewSocket();
  auto error = ErrorOf(_harness, refused->ConnectAsync(forged, false, 5, "en"));
  // A refused socket handshake counts as Transport, not Api as on the HTTP routes.
  EXPECT_EQ(error.kind(), ErrorKind::Transport);
  EXPECT_EQ(std::string(error.what()).find(forged->AuthToken()), std::string::npos);
}

TEST_F(NakamaClientTest, ErrorKindsKeepRefusalsApartFromSlownessAndAbsence) {
  auto session = Login();
  devserver::RouteFault slow;
  slow.route = "POST /v2/rpc/get_server_unix_time";
  // Two seconds against the 0.3 second limit of the client made below, so the limit runs out well
  // before the answer.
  slow.delay = std::chrono::milliseconds(2000);
  _server->AddFault(slow);
  auto quick = MakeClient(_server->Port(), kServerKey, 0.3);
  auto timeout = ErrorOf(_harness, Discard(quick->Rpc(session, "get_server_unix_time", "")));
  EXPECT_EQ(timeout.kind(), ErrorKind::Timeout);
  // Each fault is cleared before the next is added, so that one cause at a time can produce an
  // error.
  _server->ClearFaults();

  // (A body-less route: the stand-in answers injected statuses without reading the request's body.)
  devserver::RouteFault broken;
  broken.route = "GET /v2/account";
  broken.status = 500;
  _server->AddFault(broken);
  auto api = ErrorOf(_harness, Discard(_client->GetAccount(session)));
  EXPECT_EQ(api.kind(), ErrorKind::Api);
  EXPECT_EQ(api.httpStatus(), 500);
  _server->ClearFaults();

  devserver::RouteFault garbled;
  garbled.route = "GET /v2/account";
  // The request succeeds but its body cannot be decoded, which must be told apart from a status
  // the server chose to send.
  garbled.corruption = devserver::Corruption::kBody;
  _server->AddFault(garbled);
  auto bad = ErrorOf(_harness, Discard(_client->GetAccount(session)));
  EXPECT_EQ(bad.kind(), ErrorKind::BadResponse) << bad.what();
  _server->ClearFaults();

  // Nothing listens on this port, so the connection itself fails and there is no status to report.
  auto absent = MakeClient(nettest::ClosedPort());
  auto transport = ErrorOf(_harness, Discard(absent->AuthenticateDevice("device-0001-aaaa")));
  EXPECT_EQ(transport.kind(), ErrorKind::Transport);

  // Whatever the kind, a message may hold neither the server key nor the session's token.
  for (const auto* error : {&timeout, &api, &bad, &transport}) {
    std::string message = error->what();
    EXPECT_EQ(message.find(kServerKey), std::string::npos) << message;
    EXPECT_EQ(message.find(session->AuthToken()), std::string::npos) << message;
  }
}

// --- wire format, against a stub that records what it is sent ---

class WireFormatTest : public ::testing::Test {
 protected:
  // Holds copies of the request's parts, as the request itself does not outlive its handling on
  // the server.
  struct Seen {
    std::string method, path, query, authorization, body;
  };
  void SetUp() override {
    // Runs on the server's threads while the test reads from its own, so both sides take the
    // mutex.
    _server.server().set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(_mutex);
      std::string query;
      // Parameters are kept in a multimap, so they come out sorted by name and already decoded,
      // not in the order the client sent them.
      for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
      _seen.push_back({req.method, req.path, query, req.get_header_value("Authorization"), req.body});
    });
    auto answer = [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(_answer, "application/json");
    };
    // Each path gets the same prepared answer, so a wrong path shows up in the recorded request
    // and not as a 404.
    _server.server().Post(".*", answer);
    _server.server().Put(".*", answer);
    _server.server().Get(".*", answer);
    _server.Start();
    ClientConfig config;
    config.port = _server.port();
    config.serverKey = "wire-key";
    _client = std::make_unique<NakamaClient>(config);
  }
  // The stub's threads log into the members below it: they stop before those members go.
  void TearDown() override { _server.Stop(); }
  Seen Last() {
    std::lock_guard lock(_mutex);
    // Needs at least one recorded request: back() on an empty vector is undefined.
    return _seen.back();
  }
  // A JWT whose claims are `claims`, signed with nothing (the client never checks signatures).
  static std::string Jwt(const std::string& claims) {
    auto encode = [](const std::string& text) {
      static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
      std::string out;
      uint32_t buffer = 0;
      int bits = 0;
      for (unsigned char c : text) {
        // Shifts in 8 bits and takes out 6 at a time. For "a", 01100001, the first six bits give Y
        // and two remain. Old bits pushed out at the top do no harm, since the mask keeps only
        // six.
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) out += alphabet[(buffer >> (bits -= 6)) & 63];
      }
      // Left-over bits are padded with zeros on the right: the 01 from "a" becomes 010000, which
      // is Q, so the result is YQ. No "=" follows, as JWTs leave it out.
      if (bits > 0) out += alphabet[(buffer << (6 - bits)) & 63];
      return out;
    };
    return encode(R"({"alg":"HS256","typ":"JWT"})") + "." + encode(claims) + ".c2ln";
  }

  Harness _harness;
  nettest::LoopbackServer<> _server;
  std::unique_ptr<NakamaClient> _client;
  std::mutex _mutex;
  std::vector<Seen> _seen;
  // An empty object decodes to defaults, so tests that look only at the request need not prepare
  // an answer.
  std::string _answer = "{}";
};

TEST_F(WireFormatTest, LoginUsesBasicAuthWithTheServerKeyAndReadsTheClaims) {
  // The two tokens expire an hour apart, so reading the wrong one for either time would be
  // noticed.
  _answer = R"({"token":")" + Jwt(R"({"uid":"u-1","usn":"nick","exp":4102444800,"vrs":{"k":"v"}})") +
            R"(","refresh_token":")" + Jwt(R"({"uid":"u-1","exp":4102448400})") + R"(","created":true})";
  // The id holds a space and a slash, which would have to be escaped in a path. It travels in the
  // body, while the name outside ASCII goes in the query.
  auto session = Await(_harness, _client->AuthenticateDevice("dev id/1", std::string("نام"), true));
  Seen seen = Last();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/v2/account/authenticate/device");
  EXPECT_EQ(seen.query, "create=true&username=نام");
  EXPECT_EQ(seen.authorization, "Basic d2lyZS1rZXk6");  // base64("wire-key:")
  EXPECT_EQ(nlohmann::json::parse(seen.body), nlohmann::json::parse(R"({"id":"dev id/1"})"));
  EXPECT_EQ(session->UserId(), "u-1");
  EXPECT_EQ(session->Username(), "nick");
  EXPECT_EQ(session->ExpireTime(), 4102444800);
  EXPECT_EQ(session->RefreshExpireTime(), 4102448400);
  EXPECT_EQ(session->Vars().at("k"), "v");
  EXPECT_TRUE(session->Created());

  // Without the dot-separated parts there are no claims to read, so the login fails although the
  // HTTP request succeeded.
  _answer = R"({"token":"not-a-jwt"})";
  EXPECT_THROW(Await(_harness, _client->AuthenticateDevice("x")), NakamaError);
}

TEST_F(WireFormatTest, BodiesUseSnakeCaseStringInt64sAndAJsonStringRpcPayload) {
  // The expiry lies far ahead, so no refresh goes out before the call and Last returns the request
  // under test.
  auto session = Session::Restore(Jwt(R"({"uid":"u","usn":"n","exp":4102444800})"), "");
  struct Case {
    // Held as a function, so each call is made only when its turn comes and its request is the
    // last one recorded.
    std::function<engine::Task<>()> call;
    std::string method, path, body;
  };
  // Scores travel as strings and the operator as a number. Empty members are left out: no metadata
  // in the leaderboard write, no version in the storage write and no user id in the delete.
  const std::vector<Case> cases = {
      {[&] { return Discard(_client->Rpc(session, "should_fetch_data", R"({"playerId":"p"})")); }, "POST",
       "/v2/rpc/should_fetch_data", R"("{\"playerId\":\"p\"}")"},
      {[&] {
         return Discard(
             _client->WriteLeaderboardRecord(session, "g", {9'000'000'000LL, 7, "", ApiOperator::Set}));
       },
       "POST", "/v2/leaderboard/g", R"({"score":"9000000000","subscore":"7","operator":2})"},
      {[&] {
         return Discard(_client->WriteStorageObjects(session, {{"C", "k", R"({"a":1})", "", 1, 1}}));
       },
       "PUT", "/v2/storage",
       R"({"objects":[{"collection":"C","key":"k","value":"{\"a\":1}","permission_read":1,"permission_write":1}]})"},
      {[&] {
         return Discard(_client->ReadStorageObjects(session, {{"C", "k", "u"}}));
       },
       "POST", "/v2/storage", R"({"object_ids":[{"collection":"C","key":"k","user_id":"u"}]})"},
      {[&] {
         return _client->DeleteStorageObjects(session, {{"C", "k", ""}});
       },
       "PUT", "/v2/storage/delete", R"({"object_ids":[{"collection":"C","key":"k"}]})"},
      {[&] {
         ApiAccountUpdate update;
         update.displayName = "d";
         update.username = "n";
         return _client->UpdateAccount(session, update);
       },
       "PUT", "/v2/account", R"({"display_name":"d","username":"n"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Await(_harness, c.call());
    Seen seen = Last();
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.path, c.path);
    EXPECT_EQ(seen.authorization, "Bearer " + session->AuthToken());
    // Compared as parsed JSON, so member order is free, but "7" and 7 still differ.
    EXPECT_EQ(nlohmann::json::parse(seen.body), nlohmann::json::parse(c.body)) << seen.body;
  }
}

TEST_F(WireFormatTest, AnswersReadInt64sEitherWayAndMissingMembersAsDefaults) {
  auto session = Session::Restore(Jwt(R"({"uid":"u","usn":"n","exp":4102444800})"), "");
  // The first score is a string and the second a number. The second record lacks its rank and
  // subscore, and its metadata is an object where text is expected, which is kept as its JSON
  // text.
  _answer = R"({"records":[{"owner_id":"a","score":"9000000000","rank":"1","num_score":2},
                           {"owner_id":"b","score":12,"metadata":{"x":1}}],
               "rank_count":"2","unknown_member":[1,2]})";
  auto list = Await(_harness, _client->ListLeaderboardRecords(session, "g", {"a", "b"}, 10));
  Seen seen = Last();
  // An owner id is repeated as a parameter of its own, not joined into one list.
  EXPECT_EQ(seen.query, "limit=10&owner_ids=a&owner_ids=b");  // as the stub sorts them
  ASSERT_EQ(list.records.size(), 2u);
  EXPECT_EQ(list.records[0].score, 9'000'000'000LL);
  EXPECT_EQ(list.records[0].rank, 1);
  EXPECT_EQ(list.records[0].numScore, 2);
  EXPECT_EQ(list.records[1].score, 12);
  EXPECT_EQ(list.records[1].rank, 0);
  EXPECT_EQ(list.records[1].subscore, 0);
  EXPECT_EQ(nlohmann::json::parse(list.records[1].metadata), nlohmann::json::parse(R"({"x":1})"));
  EXPECT_TRUE(list.ownerRecords.empty());
  EXPECT_EQ(list.rankCount, 2);

  // Neither a word nor a number the member cannot hold is read (the numbers used to wrap or be cast).
  for (const char* answer :
       {R"({"records":[{"score":"twelve"}]})", R"({"records":[{"score":1e20}]})",
        R"({"records":[{"score":9223372036854775808}]})", R"({"records":[{"num_score":"4294967297"}]})",
        R"({"records":[{"num_score":-2147483649}]})"}) {
    SCOPED_TRACE(answer);
    // The limits are met from just outside: 9223372036854775808 is one above the largest int64,
    // -2147483649 one below the smallest int32, and 4294967297 would wrap to 1 in 32 bits.
    _answer = answer;
    auto bad = ErrorOf(_harness, Discard(_client->ListLeaderboardRecords(session, "g")));
    EXPECT_EQ(bad.kind(), ErrorKind::BadResponse);
  }
}

TEST_F(WireFormatTest, ATokenWhoseExpiryNoClockCanHoldIsNotReadable) {
  for (const char* exp : {"1e20", "-1e300", "9223372036854775808"}) {
    SCOPED_TRACE(exp);
    // The first two are far outside an int64 and the third is one above its maximum. Converting
    // such a floating-point value to an integer is undefined in C++, so the range has to be
    // checked first.
    EXPECT_THROW(Session::Restore(Jwt(std::string(R"({"uid":"u","exp":)") + exp + "}"), ""), NakamaError);
  }
  // A fraction is allowed and cut off, so .5 does not round up to the next second.
  EXPECT_EQ(Session::Restore(Jwt(R"({"uid":"u","exp":4102444800.5})"), "")->ExpireTime(), 4102444800);
}

TEST(SessionClaims, Base64UrlDecoding) {
  struct Case {
    std::string text;
    bool ok;
    std::string decoded;
  };
  // Padding is optional. In "_-8" the values 63, 62 and 60 make 18 bits, read as FF, EF and two
  // spare zeros. A lone "Y" has 6 bits, too few for a byte, and "." is not in the alphabet.
  for (const auto& c : std::vector<Case>{{"", true, ""},
                                         {"YQ", true, "a"},
                                         {"YWI", true, "ab"},
                                         {"YWJj", true, "abc"},
                                         {"YWJj==", true, "abc"},
                                         {"_-8", true, "\xFF\xEF"},
                                         {"Y", false, ""},
                                         {"YW.j", false, ""}}) {
    SCOPED_TRACE(c.text);
    // Starts as the opposite of the expected result, so a decoder that left the flag untouched
    // would fail.
    bool ok = !c.ok;
    std::string decoded = DecodeBase64Url(c.text, &ok);
    EXPECT_EQ(ok, c.ok);
    // The output is checked only for readable input; what a failed decode returns is left open.
    if (c.ok) {
      EXPECT_EQ(decoded, c.decoded);
    }
  }
}

}  // namespace
