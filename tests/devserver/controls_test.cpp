/*
 * Exercises the dev server's controls over real HTTP: the request log, scripted faults, admin
 * routes and the clock. Most tests talk to the fixture's in-process server and call Restart when
 * they need other settings, which also means logging in again. The last test spawns the built
 * binary instead, and is compiled only when the build defines its path.
 */
#include "kashi_build_paths.h"
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/devserver/devserver_fixture.h"

// POSIX leaves this declaration to the program; the binary test copies the inherited environment
// from it.
extern char** environ;

namespace devserver_test {
namespace {

using ControlsTest = DevServerTest;

// Joins the raw method, path, query and user id to each formatted line, so a secret that the
// formatter hides but the stored entry keeps is still found.
std::string LogText(const std::vector<devserver::RequestLogEntry>& entries) {
  std::string text;
  for (const auto& e : entries) {
    text +=
        devserver::FormatLogLine(e) + "|" + e.method + "|" + e.path + "|" + e.query + "|" + e.userId + "\n";
  }
  return text;
}

// Runs requests that carry every kind of credential: in headers, bodies and query strings.
void ExerciseCredentials(int port, const Session& session, std::vector<std::string>* secrets) {
  httplib::Client client("127.0.0.1", port);
  // The server key is the user name of Basic authentication and the password is empty, hence the
  // trailing colon.
  auto basic = httplib::Headers{{"Authorization", "Basic " + devserver::Base64Encode("defaultkey:")}};
  // This call has to succeed: its answer is parsed for a second pair of tokens, which are then
  // sent and searched for as well.
  auto refreshed = client.Post("/v2/account/session/refresh", basic,
                               json{{"token", session.refreshToken}}.dump(), "application/json");
  // httplib files form-encoded bodies under the query parameters; they must stay out of the log too.
  auto renewed = json::parse(refreshed->body);
  client.Post("/v2/account/session/refresh", basic, "x=" + renewed["refresh_token"].get<std::string>(),
              "application/x-www-form-urlencoded");
  auto bearer = httplib::Headers{{"Authorization", "Bearer " + session.token}};
  // A procedure's body is a JSON string that itself holds JSON, so the inner dump writes the
  // object and the outer one quotes it.
  client.Post("/v2/rpc/validate_myket_purchase", bearer,
              json(json{{"PurchaseToken", "purchase-secret-77"}, {"ProductId", "coins"}}.dump()).dump(),
              "application/json");
  client.Post("/v2/rpc/send-phone-number-varification", bearer,
              json(json{{"UserId", "09121234567"}, {"PhoneNumber", "09121234567"}}.dump()).dump(),
              "application/json");
  client.Post("/v2/rpc/varify-phoneNumber-and-get-account-data", bearer,
              json(json{{"UserId", "09121234567"}, {"Code", "908172"}}.dump()).dump(), "application/json");
  // Here the credentials sit in the URL itself, which a log of requests would naturally copy.
  client.Get("/v2/account?token=" + session.token + "&http_key=query-secret-1");
  client.Get("/ws?token=" + session.token);
  secrets->insert(secrets->end(),
                  {session.token, session.refreshToken, renewed["token"], renewed["refresh_token"],
                   "purchase-secret-77", "908172", "query-secret-1", "defaultkey"});
  // Any fragment of a token is as bad as the whole: its signature, its claims.
  for (const std::string& token : {session.token, session.refreshToken}) {
    // A JWT is header.claims.signature: the text after the last dot is the signature, and the 20
    // characters after the first dot are the start of the claims.
    secrets->push_back(token.substr(token.rfind('.') + 1));
    secrets->push_back(token.substr(token.find('.') + 1, 20));
  }
}

TEST_F(ControlsTest, TheRequestLogNeverHoldsCredentials) {
  devserver::DevServerConfig config;
  config.otpCode = "908172";
  config.verbose = true;
  // Capturing starts before the restart and ends after the last request, so it takes in what the
  // verbose server prints to stderr throughout.
  testing::internal::CaptureStderr();
  Restart(config);
  auto session = Login("device-0000000001");
  std::vector<std::string> secrets;
  ExerciseCredentials(port, session, &secrets);
  std::string printed = testing::internal::GetCapturedStderr();

  // The log kept in memory is checked separately from the printed one, as either could leak on its
  // own.
  std::string logged = LogText(server->Requests());
  for (const auto& secret : secrets) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in\n" << logged;
    EXPECT_EQ(printed.find(secret), std::string::npos) << secret << " in\n" << printed;
  }
  // It still says who called what.
  EXPECT_NE(logged.find("POST /v2/rpc/validate_myket_purchase 200 user=" + session.userId), std::string::npos)
      << logged;
  // The parameter's name stays and only its value is replaced; a request answered with an error is
  // logged too.
  EXPECT_NE(logged.find("GET /ws?token=<redacted> 400"), std::string::npos) << logged;
  EXPECT_NE(printed.find("devserver: POST /v2/account/authenticate/device"), std::string::npos);
}

TEST_F(ControlsTest, FaultsSpoilMatchingRequestsAsScripted) {
  auto session = Login("device-0000000001");
  // The fields are route, delay, status, corruption and count. A status of 0 keeps the normal
  // status, and a count of -1 keeps the fault until ClearFaults.
  server->AddFault({"POST /v2/rpc/get_server_unix_time", {}, 503, devserver::Corruption::kNone, 1});
  auto failed = RpcRaw(session, "get_server_unix_time", "");
  EXPECT_EQ(failed->status, 503);
  EXPECT_EQ(Json(failed)["code"], 14);
  EXPECT_EQ(RpcRaw(session, "get_server_unix_time", "")->status, 200) << "a counted fault wears off";

  // A route without a method matches a GET here and the POST of a procedure call further down.
  server->AddFault({"/v2/account", {}, 0, devserver::Corruption::kBody, -1});
  auto garbled = Get(session, "/v2/account");
  EXPECT_EQ(garbled->status, 200);
  // Json parses without exceptions, so a spoiled body shows up as a discarded value even though
  // the status is 200.
  EXPECT_TRUE(Json(garbled).is_discarded());

  // This corruption leaves the outer JSON readable and spoils only the text inside its payload
  // string.
  server->AddFault({"/v2/rpc/get_update_versions", {}, 0, devserver::Corruption::kPayload, -1});
  auto envelope = Json(RpcRaw(session, "get_update_versions", ""));
  ASSERT_TRUE(envelope.contains("payload")) << "the envelope is intact";
  EXPECT_TRUE(json::parse(envelope["payload"].get<std::string>(), nullptr, false).is_discarded());

  // The trailing star matches by prefix, so /v2/storage/any is caught. The PUT below fits the path
  // as well but not the method, and goes through.
  server->AddFault({"GET /v2/storage*", {}, 500, devserver::Corruption::kNone, -1});
  EXPECT_EQ(Get(session, "/v2/storage/any?limit=1")->status, 500);
  EXPECT_EQ(Send("PUT", session, "/v2/storage/delete", {{"object_ids", json::array()}})->status, 200)
      << "another method";

  // The route matches although the request has a query string. Without the fault the same plain
  // GET is answered 400, as the log test shows, so 502 can only come from here.
  server->AddFault({"/ws", {}, 502, devserver::Corruption::kNone, 1});
  httplib::Client client("127.0.0.1", port);
  EXPECT_EQ(client.Get("/ws?token=" + session.token)->status, 502);

  server->ClearFaults();
  EXPECT_EQ(Get(session, "/v2/account")->status, 200);
  EXPECT_FALSE(Json(Get(session, "/v2/account")).is_discarded());
}

TEST_F(ControlsTest, AFaultOnARequestWithABodyLeavesTheNextRequestOnTheConnectionIntact) {
  auto session = Login("device-0000000002");
  server->AddFault({"POST /v2/rpc/get_server_unix_time", {}, 500, devserver::Corruption::kNone, 1});
  httplib::Client client = Client();
  // Both posts must share one connection; on a fresh one, unread bytes of the first body could not
  // disturb the second request.
  client.set_keep_alive(true);
  std::string body = json(std::string(4000, 'x')).dump();
  auto failed = client.Post("/v2/rpc/get_server_unix_time", Bearer(session), body, "application/json");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 500);
  auto next = client.Post("/v2/rpc/get_server_unix_time", Bearer(session), json("").dump(), "application/json");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200) << "the faulted request's body must not be read as the next request";
}

TEST_F(ControlsTest, ADelayOutlastsAClientsPatience) {
  server->AddFault({"/healthcheck", std::chrono::milliseconds(2000), 0, devserver::Corruption::kNone, 1});
  httplib::Client impatient("127.0.0.1", port);
  // The limit is 100,000 microseconds, a tenth of a second against a delay of two seconds, so the
  // call ends without a response and the result is false.
  impatient.set_read_timeout(0, 100'000);
  auto res = impatient.Get("/healthcheck");
  EXPECT_FALSE(res) << "no answer within the client's time-out";
  EXPECT_EQ(Client().Get("/healthcheck")->status, 200);
}

TEST_F(ControlsTest, AdminRoutesNeedTheirOwnKeyAndAreOffWithoutOne) {
  auto session = Login("device-0000000001");
  // The default configuration has no admin key, and the route then answers 404 as if it did not
  // exist.
  EXPECT_EQ(Client()
                .Post("/devserver/faults", {}, R"({"route":"/healthcheck","status":500})", "application/json")
                ->status,
            404);

  devserver::DevServerConfig config;
  config.adminKey = "admin-secret";
  Restart(config);
  // Restart built a new server and chose its port anew, so the session is renewed and the client
  // is created only after it.
  session = Login("device-0000000001");
  auto admin = httplib::Headers{{"X-Admin-Key", "admin-secret"}};
  auto client = Client();
  // No key, the game's server key and a player's token are each turned away with 401.
  for (const auto& headers :
       {httplib::Headers{}, httplib::Headers{{"X-Admin-Key", "defaultkey"}}, Bearer(session)}) {
    EXPECT_EQ(client
                  .Post("/devserver/faults", headers, R"({"route":"/healthcheck","status":500})",
                        "application/json")
                  ->status,
              401);
  }
  // Shows that none of the refused posts installed its fault.
  EXPECT_EQ(client.Get("/healthcheck")->status, 200);

  ASSERT_EQ(client
                .Post("/devserver/faults", admin, R"({"route":"/healthcheck","status":500,"count":1})",
                      "application/json")
                ->status,
            200);
  EXPECT_EQ(client.Get("/healthcheck")->status, 500);
  ASSERT_EQ(client
                .Post("/devserver/should_fetch", admin, json{{"user_id", session.userId}}.dump(),
                      "application/json")
                ->status,
            200);
  EXPECT_EQ(Rpc(session, "should_fetch_data")["gameDataModel"]["shouldFetchData"], true);
  ASSERT_EQ(
      client
          .Put("/devserver/storage", admin,
               R"({"objects":[{"collection":"RemoteConfig","key":"GameConfig","value":{"revives":3}}]})",
               "application/json")
          ->status,
      200);
  // The nested braces build an array holding a single object, the form in which object_ids is
  // sent.
  auto config2 =
      Json(Send("POST", session, "/v2/storage",
                {{"object_ids", {{{"collection", "RemoteConfig"}, {"key", "GameConfig"}}}}}))["objects"];
  ASSERT_EQ(config2.size(), 1u);
  // The value was stored as a JSON object but is read back as its text, so it is compared with a
  // string.
  EXPECT_EQ(config2[0]["value"], R"({"revives":3})");

  auto requests = Json(client.Get("/devserver/requests", admin))["requests"];
  ASSERT_FALSE(requests.empty());
  for (const auto& entry : requests) {
    // rfind with position 0 finds the prefix only at the very start of the path.
    EXPECT_EQ(entry["path"].get<std::string>().rfind("/devserver/", 0), std::string::npos)
        << "admin calls unlogged";
  }
  ASSERT_EQ(client.Post("/devserver/clock", admin, R"({"advance_seconds":120})", "application/json")->status,
            200);
  EXPECT_EQ(Get(session, "/v2/account")->status, 401) << "the server's clock moved past the token's expiry";
}

#ifdef KASHI_DEVSERVER_BINARY
// Starts the binary, reads its port from the first line it prints, and stops it with SIGTERM.
TEST(DevServerBinary, PrintsItsPortServesAndStopsOnSigterm) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, and its copy of the read end is
  // closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("KASHI_SERVER_KEY=binary-key");
  // These pointers lead into the strings of env, so env must be complete first: another insertion
  // could move the strings and leave the pointers dangling.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Port 0 lets the system pick a free port, which is why the test must read the number from the
  // output.
  char* argv[] = {const_cast<char*>(KASHI_DEVSERVER_BINARY), const_cast<char*>("--port"),
                  const_cast<char*>("0"), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, KASHI_DEVSERVER_BINARY, &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  std::string line;
  char c;
  pollfd fd{out[0], POLLIN, 0};
  // Reads one byte at a time up to the newline, giving up after ten seconds without data. The
  // parent has closed its own write end, so a child that dies early causes an end of file here
  // rather than a longer wait.
  while (line.find('\n') == std::string::npos && ::poll(&fd, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1)
    line += c;
  ::close(out[0]);
  const std::string prefix = "listening on 127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  // stoi stops at the first character that is not a digit, so "4321" followed by the newline gives
  // 4321.
  int port = std::stoi(line.substr(prefix.size()));
  EXPECT_GT(port, 0);

  httplib::Client client("127.0.0.1", port);
  EXPECT_EQ(client.Get("/healthcheck")->status, 200);
  auto login = [&](const std::string& key) {
    return client
        .Post("/v2/account/authenticate/device",
              {{"Authorization", "Basic " + devserver::Base64Encode(key + ":")}},
              R"({"id":"device-0000000001"})", "application/json")
        ->status;
  };
  EXPECT_EQ(login("binary-key"), 200) << "the key comes from the environment";
  // The key from the environment replaces the default key rather than adding to it.
  EXPECT_EQ(login("defaultkey"), 401);

  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A process killed by the signal would not count as exited, so this proves that the binary
  // catches SIGTERM and ends with code 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
#endif

}  // namespace
}  // namespace devserver_test
