/*
 * Checks how remote procedures are called and what several of them do: server time, update
 * versions, game data, purchases and gift codes. A payload normally travels as JSON text inside a
 * JSON string, and the reply wraps its own payload the same way; the unwrap form sends and returns
 * plain JSON. Callers are identified by their session, whatever ids the payload names. Some tests
 * prepare state directly on the server object, others restart it with their own configuration and
 * log in afterwards.
 */
#include <chrono>
#include <string>
#include <vector>

#include "tests/devserver/devserver_fixture.h"
#include "tools/devserver/schema.h"

namespace devserver_test {
namespace {

using RpcTest = DevServerTest;

// A tick is 100 nanoseconds, so a microsecond is 10 ticks.
constexpr int64_t kTicksPerSecond = 10'000'000;
// Ticks from the start of year one to the start of 1970, that is 62135596800 seconds times ten
// million.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// Gives the local clock in the server's unit. One second after the start of 1970 is 1,000,000
// microseconds, or 10,000,000 ticks on top of the epoch offset.
int64_t NowTicks() {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return micros.count() * 10 + kUnixEpochTicks;
}

TEST_F(RpcTest, ServerTimeRoundTripAnswersTicksSinceYearOne) {
  auto session = Login("device-0000000001");
  auto res = RpcRaw(session, "get_server_unix_time", "");
  ASSERT_EQ(res->status, 200) << res->body;
  auto envelope = Json(res);
  EXPECT_EQ(envelope["id"], "get_server_unix_time");
  // The payload is a string inside the envelope, so it takes a second parse.
  auto answer = json::parse(envelope["payload"].get<std::string>());
  int64_t ticks = answer["server_time"].get<int64_t>();
  // The subtraction is done on integers before the cast. Tick counts of this size exceed what a
  // double holds exactly, but their small difference does not.
  EXPECT_NEAR(double(ticks - NowTicks()), 0.0, 5.0 * kTicksPerSecond);

  server->AdvanceClock(std::chrono::hours(1));
  int64_t later = Rpc(Login("device-0000000001"), "get_server_unix_time")["server_time"].get<int64_t>();
  // Compares two answers of the server with each other, so the advanced hour must show up as
  // 36,000,000,000 ticks, give or take five seconds.
  EXPECT_NEAR(double(later - ticks), 3600.0 * kTicksPerSecond, 5.0 * kTicksPerSecond);
}

TEST_F(RpcTest, CallsAreAuthenticatedAndMalformedOnesRefusedWithNakamasErrors) {
  auto session = Login("device-0000000001");
  struct Case {
    const char* name;
    std::string path;
    httplib::Headers headers;
    std::string body;
    int status;
    int code;
  };
  // The requests differ in one respect at a time. A session is demanded even where the server key
  // or the HTTP key is given. The last two cases fail at different depths: one body is an object
  // where a string is expected, the other is a proper string whose text is an array and not an
  // object.
  const Case cases[] = {
      {"unknown id", "/v2/rpc/no_such_rpc", Bearer(session), R"("")", 404, 5},
      {"no credentials", "/v2/rpc/get_server_unix_time", {}, R"("")", 401, 16},
      {"server key instead of a session", "/v2/rpc/get_server_unix_time", Basic("defaultkey"), R"("")", 401,
       16},
      {"http key", "/v2/rpc/get_server_unix_time?http_key=defaulthttpkey", {}, R"("")", 401, 16},
      {"forged session",
       "/v2/rpc/get_server_unix_time",
       {{"Authorization", "Bearer x.y.z"}},
       R"("")",
       401,
       16},
      {"payload not wrapped in a string", "/v2/rpc/should_fetch_data", Bearer(session), R"({"playerId":"x"})",
       400, 3},
      {"payload text not an object", "/v2/rpc/should_fetch_data", Bearer(session), R"("[1,2]")", 400, 3},
  };
  for (const auto& c : cases) {
    // Posted directly and not through the Rpc helper, because the headers and the body have to go
    // out exactly as the table has them.
    auto res = Client().Post(c.path, c.headers, c.body, "application/json");
    // A request that fails in transport yields an empty result, which must not be dereferenced
    // below.
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
    auto body = Json(res);
    EXPECT_EQ(body["code"], c.code) << c.name;
    // Errors carry the same text under both "error" and "message".
    EXPECT_TRUE(body["message"].is_string() && body["error"] == body["message"]) << c.name;
  }
}

TEST_F(RpcTest, IdsIgnoreCaseAndUnwrapCarriesRawBodies) {
  auto session = Login("device-0000000001");
  EXPECT_TRUE(Rpc(session, "Get_Server_Unix_Time").contains("server_time"));
  EXPECT_EQ(Rpc(session, "is_used_number", {{"UserId", "x"}, {"PhoneNumber", "09120000000"}})["Result"],
            false);

  // With unwrap the body is the bare payload and the reply has no envelope, so the field is read
  // straight from the top level.
  auto raw = Client().Post("/v2/rpc/get_update_versions?unwrap", Bearer(session), "{}", "application/json");
  ASSERT_EQ(raw->status, 200);
  EXPECT_EQ(Json(raw)["bundleVersionForceUpdate"], "0");
}

TEST_F(RpcTest, IdentityComesFromTheSessionNeverFromThePayload) {
  auto alice = Login("device-alice-0001");
  auto mallory = Login("device-mallory-01");

  // Mallory names Alice in every id field she can; each call acts on Mallory alone.
  auto write = Rpc(mallory, "write_game_data_model",
                   {{"playerId", alice.userId}, {"data", json{{"shouldFetchData", true}}.dump()}});
  EXPECT_EQ(write["status"], 200);
  // The write named alice, but her flag is unchanged; the next check finds the change on the
  // caller's own account.
  EXPECT_EQ(Rpc(alice, "should_fetch_data", {{"playerId", alice.userId}})["gameDataModel"]["shouldFetchData"],
            false);
  EXPECT_EQ(
      Rpc(mallory, "should_fetch_data", {{"playerId", alice.userId}})["gameDataModel"]["shouldFetchData"],
      true);

  auto record = Rpc(mallory, "write_tournament_record",
                    {{"tournamentId", "weekly_tournament"},
                     {"score", 999},
                     {"metadata", R"({"playerName":"Alice"})"},
                     {"userId", alice.userId},
                     {"username", alice.username},
                     {"game_version", 40}});
  ASSERT_EQ(record["success"], true) << record.dump();
  auto records = Json(Get(alice, "/v2/tournament/weekly_tournament?limit=10"))["records"];
  // Exactly one record exists, so nothing was written under the named player besides the caller's
  // own entry.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["owner_id"], mallory.userId);
  EXPECT_EQ(records[0]["username"], mallory.username);

  // Here the payload does name the target, so the call is refused outright instead of being
  // applied to the caller.
  EXPECT_EQ(Rpc(mallory, "delete_account", {{"playerId", alice.userId}})["status"], 403);
  EXPECT_EQ(Get(alice, "/v2/account")->status, 200);
}

TEST_F(RpcTest, ShouldFetchDataReportsTheServerFlagUntilTheGameClearsIt) {
  auto session = Login("device-0000000001");
  // Asks the server anew on every use, so the checks see the current flag and not an earlier
  // answer.
  auto fetch = [&] { return Rpc(session, "should_fetch_data", {{"playerId", session.userId}}); };
  auto answer = fetch();
  EXPECT_EQ(answer["status"], 200);
  EXPECT_EQ(answer["gameDataModel"]["shouldFetchData"], false);

  server->SetShouldFetchData(session.userId, true);
  EXPECT_EQ(fetch()["gameDataModel"]["shouldFetchData"], true);

  // The game sends the model as JSON text inside its request; anything else leaves the flag set.
  for (const json& data : {json("not json"), json(R"({"shouldFetchData":"no"})"), json(false)}) {
    // The three values fail in different ways: text that is not JSON, JSON whose flag is not a
    // boolean, and a value that is not text at all.
    auto refused = Rpc(session, "write_game_data_model", {{"playerId", session.userId}, {"data", data}});
    EXPECT_EQ(refused["status"], 400) << data;
  }
  EXPECT_EQ(fetch()["gameDataModel"]["shouldFetchData"], true);
  auto cleared = Rpc(session, "write_game_data_model",
                     {{"playerId", session.userId}, {"data", json{{"shouldFetchData", false}}.dump()}});
  EXPECT_EQ(cleared["status"], 200);
  EXPECT_EQ(fetch()["gameDataModel"]["shouldFetchData"], false);
}

TEST_F(RpcTest, UpdateVersionsAreTheConfiguredThresholdsAsText) {
  devserver::DevServerConfig config;
  config.forceUpdateVersion = "120";
  config.optionalUpdateVersion = "125";
  Restart(config);
  auto answer = Rpc(Login("device-0000000001"), "get_update_versions", json::object());
  // The whole object is compared, so an extra field in the reply would fail the test too.
  EXPECT_EQ(answer, (json{{"bundleVersionForceUpdate", "120"}, {"bundleVersionUpdate", "125"}}));
}

TEST_F(RpcTest, PurchaseVerdictsFollowTheSettingsAndEachTokenBuysOnce) {
  devserver::DevServerConfig config;
  // This product is set to be refused, while coins_small has no entry here and is accepted.
  config.purchaseVerdicts["coins_big"] = false;
  Restart(config);
  auto buyer = Login("device-0000000001");
  auto other = Login("device-0000000002");
  auto validate = [&](const Session& who, const std::string& token, const std::string& product) {
    return Rpc(who, "validate_myket_purchase", {{"PurchaseToken", token}, {"ProductId", product}})["Result"];
  };
  EXPECT_EQ(validate(buyer, "token-1", "coins_small"), true);
  EXPECT_EQ(validate(buyer, "token-2", "coins_big"), false);
  // A token is tied to its first buyer and product. Repeating the same request gives the same
  // verdict, so a client may ask again.
  EXPECT_EQ(validate(buyer, "token-1", "coins_small"), true) << "the same purchase asked about again";
  EXPECT_EQ(validate(other, "token-1", "coins_small"), false) << "a token someone else used";
  EXPECT_EQ(validate(buyer, "token-1", "coins_big"), false) << "a token used for another product";
  EXPECT_EQ(validate(buyer, "", "coins_small"), false);
}

TEST_F(RpcTest, GiftCodesAreReadableSystemObjectsThatDeletionUsesUp) {
  server->WriteSystemObject("GiftCode", "NOWRUZ1404", R"({"rewards":[{"Type":0,"value":500}]})");
  auto player = Login("device-0000000001");
  // Reads the code afresh each time, which lets the same check serve before and after the
  // deletion.
  auto read = [&] {
    return Json(Send(
        "POST", player, "/v2/storage",
        {{"object_ids", {{{"collection", "GiftCode"}, {"key", "NOWRUZ1404"}, {"user_id", ""}}}}}))["objects"];
  };
  // Asserted before the first element is used below.
  ASSERT_EQ(read().size(), 1u);
  EXPECT_EQ(json::parse(read()[0]["value"].get<std::string>())["rewards"][0]["value"], 500);

  // Players can read a code but not remove it themselves; the procedure does that.
  auto selfDelete = Send("PUT", player, "/v2/storage/delete",
                         {{"object_ids", {{{"collection", "GiftCode"}, {"key", "NOWRUZ1404"}}}}});
  // The refused request leaves the code in place, so the procedure on the next line still finds it
  // and answers 200.
  EXPECT_EQ(selfDelete->status, 400);
  EXPECT_EQ(Rpc(player, "delete_gift_code", {{"collectionKey", "NOWRUZ1404"}})["status"], 200);
  EXPECT_TRUE(read().empty());
  // A second use of the same code finds nothing, and a request without a key is a bad request and
  // not a missing code.
  EXPECT_EQ(Rpc(player, "delete_gift_code", {{"collectionKey", "NOWRUZ1404"}})["status"], 404);
  EXPECT_EQ(Rpc(player, "delete_gift_code", json::object())["status"], 400);
}

// A code is read by whoever knows it; no client may list the collection, under any owner or path.
TEST_F(RpcTest, NoPlayerListsTheGiftCodes) {
  // The key is distinctive so that a search of the reply's text can tell whether it leaked.
  server->WriteSystemObject("GiftCode", "YALDA-7F3Q", R"({"rewards":[{"Type":0,"value":500}]})");
  // A second system collection serves as the counterpart: it must stay listable while the gift
  // codes are not.
  server->WriteSystemObject("Announcements", "today", R"({"text":"hi"})");
  auto player = Login("device-0000000002");
  const std::string system = devserver::kSystemUserId;
  // Covers the three ways to ask for a listing: without an owner, with the owner as a parameter,
  // and with the owner in the path.
  const std::vector<std::string> paths = {"/v2/storage/GiftCode?limit=100",
                                          "/v2/storage/GiftCode?limit=100&user_id=" + system,
                                          "/v2/storage/GiftCode/" + system + "?limit=100"};
  for (const std::string& path : paths) {
    auto res = Get(player, path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 403) << path << ": " << res->body;
    // A refusal must not give the key away in its error text either.
    EXPECT_EQ(res->body.find("YALDA-7F3Q"), std::string::npos) << path;
  }
  auto other = Json(Get(player, "/v2/storage/Announcements?limit=100"))["objects"];
  EXPECT_EQ(other.size(), 1u) << "other public collections still list";
  auto read =
      Json(Send("POST", player, "/v2/storage",
                {{"object_ids", {{{"collection", "GiftCode"}, {"key", "YALDA-7F3Q"}, {"user_id", ""}}}}}));
  EXPECT_EQ(read["objects"].size(), 1u) << "the read by key is unchanged";
}

}  // namespace
}  // namespace devserver_test
