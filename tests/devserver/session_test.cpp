/*
 * Runs the dev server's authentication, session refresh and account endpoints over HTTP and checks
 * status codes, error texts and token claims. A device login yields a session token and a
 * longer-lived refresh token; the later tests spend, swap, damage or outlive those tokens and look
 * at what the server still accepts. Expiry is reached by moving the server's clock, so no test
 * waits for real time.
 */
#include "tests/devserver/devserver_fixture.h"

namespace devserver_test {
namespace {

using SessionTest = DevServerTest;

TEST_F(SessionTest, DeviceLoginCreatesOnceAndIssuesNakamaShapedTokens) {
  auto res =
      Client().Post("/v2/account/authenticate/device?create=true&username=ali_1", Basic("defaultkey"),
                    json{{"id", "device-0000000001"}, {"vars", {{"lang", "fa"}}}}.dump(), "application/json");
  // The result is empty when no response came back, so it has to be checked before anything is
  // read through it.
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  auto body = json::parse(res->body);
  EXPECT_TRUE(body.value("created", false));
  auto claims = ClaimsOf(body["token"]);
  EXPECT_TRUE(devserver::IsUuid(claims.value("uid", "")));
  EXPECT_EQ(claims["usn"], "ali_1");
  // The outer parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the comma inside the braces.
  EXPECT_EQ(claims["vrs"], (json{{"lang", "fa"}}));
  // Only the distance between the two claims is compared, so the check holds at whatever time the
  // server runs. The expiry test below builds on these lifetimes of 60 and 3600 seconds by
  // stepping just past them.
  EXPECT_EQ(claims["exp"].get<int64_t>() - claims["iat"].get<int64_t>(), 60);
  EXPECT_FALSE(claims.value("tid", "").empty());
  auto refreshClaims = ClaimsOf(body["refresh_token"]);
  EXPECT_EQ(refreshClaims["uid"], claims["uid"]);
  EXPECT_EQ(refreshClaims["exp"].get<int64_t>() - refreshClaims["iat"].get<int64_t>(), 3600);

  // The same device again: the same account, not created now, and the asked-for name does not matter.
  auto again = Login("device-0000000001");
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.userId, claims["uid"]);
  EXPECT_EQ(again.username, "ali_1");
  EXPECT_NE(Login("device-0000000002").userId, again.userId);
}

// A missing header and a bad one share status and code and differ only in the message: "required"
// against "invalid". The text has to appear under both "message" and "error".
TEST_F(SessionTest, AuthenticationWithoutTheServerKeyIsRefusedWithNakamasError) {
  struct Case {
    const char* name;
    httplib::Headers headers;
    const char* message;
  };
  const Case cases[] = {
      {"no header", {}, "Server key required"},
      {"wrong key", Basic("quimbostar"), "Server key invalid"},
      {"key with a suffix", Basic("defaultkey2"), "Server key invalid"},
      {"bearer scheme", {{"Authorization", "Bearer defaultkey"}}, "Server key invalid"},
      {"not base64", {{"Authorization", "Basic ***"}}, "Server key invalid"},
      {"no colon",
       {{"Authorization", "Basic " + devserver::Base64Encode("defaultkey")}},
       "Server key invalid"},
  };
  for (const auto& c : cases) {
    auto res = Client().Post("/v2/account/authenticate/device", c.headers, R"({"id":"device-0000000001"})",
                             "application/json");
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, 401) << c.name;
    auto body = Json(res);
    EXPECT_EQ(body["code"], 16) << c.name;
    EXPECT_EQ(body["message"], c.message) << c.name;
    EXPECT_EQ(body["error"], c.message) << c.name;
  }
  // A server started with another key takes only that one.
  devserver::DevServerConfig config;
  config.serverKey = "quimbostar";
  // The key that worked so far must now fail, which shows that the server compares against its
  // configuration and not a built-in value.
  Restart(config);
  EXPECT_EQ(AuthenticateDevice("device-0000000001", "defaultkey")->status, 401);
  EXPECT_EQ(AuthenticateDevice("device-0000000001", "quimbostar")->status, 200);
}

TEST_F(SessionTest, DeviceIdsAndUserNamesAreValidatedAsNakamaDoes) {
  struct Case {
    std::string deviceId;
    std::string query;
    int status;
  };
  // The length rows sit on both sides of each limit: 9 bytes fail and 10 pass, 128 pass and 129
  // fail. An unknown device with create=false gives 404 instead of a new account, and "%20" puts a
  // space into the user name, which is refused.
  const Case cases[] = {
      {std::string(9, 'd'), "create=true", 400},   {std::string(10, 'd'), "create=true", 200},
      {std::string(128, 'e'), "create=true", 200}, {std::string(129, 'f'), "create=true", 400},
      {"has a space 123", "create=true", 400},     {"", "create=true", 400},
      {"never-seen-device", "create=false", 404},  {"device-with-name-1", "username=ali%20reza", 400},
  };
  for (const auto& c : cases) {
    auto res = AuthenticateDevice(c.deviceId, "defaultkey", c.query);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << "device id of " << c.deviceId.size() << " bytes, " << c.query;
  }
  // This login has to succeed first, since it claims the name that the second device then collides
  // with.
  ASSERT_EQ(AuthenticateDevice("device-0000000001", "defaultkey", "username=taken")->status, 200);
  auto clash = AuthenticateDevice("device-0000000002", "defaultkey", "username=taken");
  EXPECT_EQ(clash->status, 409);
  EXPECT_EQ(Json(clash)["code"], 6);
}

TEST_F(SessionTest, RefreshRotatesTheRefreshTokenAndRefusesReplays) {
  auto session = Login("device-0000000001");
  // Hands back the raw result, so the same helper serves the accepted and the refused refreshes.
  auto refresh = [&](const std::string& token, const std::string& key = "defaultkey") {
    return Client().Post("/v2/account/session/refresh", Basic(key),
                         json{{"token", token}, {"vars", json::object()}}.dump(), "application/json");
  };
  auto first = refresh(session.refreshToken);
  ASSERT_EQ(first->status, 200) << first->body;
  auto renewed = Json(first);
  EXPECT_FALSE(renewed.value("created", false));
  // Both tokens must be replaced while the user id stays the same.
  EXPECT_NE(renewed["token"], session.token);
  EXPECT_NE(renewed["refresh_token"], session.refreshToken);
  EXPECT_EQ(ClaimsOf(renewed["token"])["uid"], session.userId);

  // The used refresh token is spent; the one that replaced it works once.
  auto replay = refresh(session.refreshToken);
  EXPECT_EQ(replay->status, 401);
  EXPECT_EQ(Json(replay)["message"], "Refresh token invalid or expired.");
  EXPECT_EQ(refresh(renewed["refresh_token"])->status, 200);

  EXPECT_EQ(refresh(renewed["token"])->status, 401) << "a session token is no refresh token";
  // An empty token counts as a malformed request (400), not as a refused token (401).
  EXPECT_EQ(refresh("")->status, 400);
  EXPECT_EQ(refresh(renewed["refresh_token"], "wrong")->status, 401);
}

TEST_F(SessionTest, ExpiredSessionsAndRefreshTokensAreRefused) {
  auto session = Login("device-0000000001");
  // Shows that the token works before the clock moves, so the 401 that follows can only come from
  // its age.
  ASSERT_EQ(Get(session, "/v2/account")->status, 200);

  // One second past the 60 second session lifetime, and still far inside the 3600 seconds of the
  // refresh token.
  server->AdvanceClock(std::chrono::seconds(61));
  auto expired = Get(session, "/v2/account");
  EXPECT_EQ(expired->status, 401);
  EXPECT_EQ(Json(expired)["message"], "Auth token invalid");
  auto refreshed = Client().Post("/v2/account/session/refresh", Basic("defaultkey"),
                                 json{{"token", session.refreshToken}}.dump(), "application/json");
  ASSERT_EQ(refreshed->status, 200) << "the refresh token outlives the session token";
  // Only the tokens matter from here on, so the last two fields are just filled in.
  Session renewed{Json(refreshed)["token"], Json(refreshed)["refresh_token"], session.userId, "", false};
  EXPECT_EQ(Get(renewed, "/v2/account")->status, 200);

  // The renewed refresh token was issued at 61 seconds, so its lifetime counts from there and the
  // clock has to move a further 3601, to 3662 in all.
  server->AdvanceClock(std::chrono::seconds(3601));
  EXPECT_EQ(Client()
                .Post("/v2/account/session/refresh", Basic("defaultkey"),
                      json{{"token", renewed.refreshToken}}.dump(), "application/json")
                ->status,
            401);
}

TEST_F(SessionTest, OnlyGenuineSessionTokensAreAccepted) {
  auto session = Login("device-0000000001");
  std::string forged = session.token;
  // Flip one character of the claims: the signature no longer matches.
  size_t dot = forged.find('.');
  // The first dot ends the token's header, so five characters on is inside the claims. Choosing
  // 'B' when the character is already 'A' makes sure that it really changes.
  forged[dot + 5] = forged[dot + 5] == 'A' ? 'B' : 'A';
  // The last entry is properly signed by the server but of the wrong kind: a refresh token must
  // not open the account.
  const std::string tokens[] = {forged, "", "not-a-jwt", session.refreshToken};
  for (const auto& token : tokens) {
    auto res = Client().Get("/v2/account", {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(res->status, 401) << token;
  }
  auto none = Client().Get("/v2/account");
  EXPECT_EQ(Json(none)["message"], "Auth token required");
}

TEST_F(SessionTest, AccountUpdateChangesOnlyTheGivenFields) {
  auto session = Login("device-0000000001");
  auto other = Login("device-0000000002");
  auto update = Send("PUT", session, "/v2/account", {{"display_name", "علی"}, {"avatar_url", "avatar_7"}});
  ASSERT_EQ(update->status, 200) << update->body;
  // Read back with a separate request, so the test sees what was stored and not just what the
  // update answered.
  auto account = Json(Get(session, "/v2/account"));
  EXPECT_EQ(account["user"]["id"], session.userId);
  EXPECT_EQ(account["user"]["username"], session.username);
  EXPECT_EQ(account["user"]["display_name"], "علی");
  EXPECT_EQ(account["user"]["avatar_url"], "avatar_7");
  EXPECT_EQ(account["devices"][0]["id"], "device-0000000001");

  // A name held by another account is a conflict here just as it is at login.
  EXPECT_EQ(Send("PUT", session, "/v2/account", {{"username", other.username}})->status, 409);
  ASSERT_EQ(
      Send("PUT", session, "/v2/account", {{"username", "new_name"}, {"display_name", nullptr}})->status,
      200);
  account = Json(Get(session, "/v2/account"));
  EXPECT_EQ(account["user"]["username"], "new_name");
  EXPECT_EQ(account["user"]["display_name"], "علی") << "null leaves a field as it is";
}

}  // namespace
}  // namespace devserver_test
