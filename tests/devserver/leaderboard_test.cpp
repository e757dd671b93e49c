/*
 * Drives leaderboards and the weekly tournament of a development server over HTTP and checks the
 * JSON that comes back. An ordinary board has to be created through a procedure before scores can
 * be posted to it, while the tournament is already there but wants a join before a direct write.
 * Scores and ranks travel as text, so expectations compare strings. The tests reuse the same board
 * and device names, so they depend on starting from server state that earlier tests have not
 * touched.
 */
#include <ctime>

#include "tests/devserver/devserver_fixture.h"

namespace devserver_test {
namespace {

class LeaderboardTest : public DevServerTest {
 protected:
  // Returns the parsed reply, whose success and message fields the tests read. Tests that expect a
  // refusal go through RpcRaw instead, because they need the HTTP status.
  json Create(const Session& who, const std::string& id, const std::string& sort, const std::string& op,
              bool ranks = true) {
    return Rpc(who, "create_leaderboard",
               {{"id", id},
                {"sort_order", sort},
                {"operator", op},
                {"reset_schedule", ""},
                {"enable_ranks", ranks}});
  }
  // Takes the record as free-form JSON so that a test can send a score as a number or as text, add
  // an operator, or break a field on purpose. The raw result is returned for the status checks.
  httplib::Result WriteScore(const Session& who, const std::string& board, const json& record) {
    return Send("POST", who, "/v2/leaderboard/" + board, record);
  }
};

// Keeps the listing's order, so one comparison checks both the values and the sorting. A record
// without a score counts as "0", and a score sent as a number instead of text would make value()
// throw.
std::vector<std::string> ScoresOf(const json& records) {
  std::vector<std::string> scores;
  for (const auto& record : records) scores.push_back(record.value("score", "0"));
  return scores;
}

using Scores = std::vector<std::string>;

// Reading and writing are both tried, since neither may create the board on the fly. The
// tournament's id is used last to show that an existing tournament cannot be reached through the
// leaderboard path.
TEST_F(LeaderboardTest, AnUnknownLeaderboardIsNotFound) {
  auto player = Login("device-0000000001");
  auto list = Get(player, "/v2/leaderboard/global?limit=10");
  EXPECT_EQ(list->status, 404);
  EXPECT_EQ(Json(list)["code"], 5);
  EXPECT_EQ(Json(list)["message"], "Leaderboard not found.");
  EXPECT_EQ(WriteScore(player, "global", {{"score", "1"}})->status, 404);
  EXPECT_EQ(Get(player, "/v2/leaderboard/weekly_tournament")->status, 404)
      << "a tournament is no leaderboard";
}

TEST_F(LeaderboardTest, RecordsComeSortedRankedAndLimited) {
  std::vector<Session> players;
  for (int i = 0; i < 4; ++i) players.push_back(Login("device-player-000" + std::to_string(i)));
  auto created = Create(players[0], "global", "desc", "set");
  EXPECT_EQ(created["success"], true);
  // Deliberately out of order: player 1 has 40, player 3 has 30, player 2 has 20 and player 0 has
  // 10. The later checks rely on player 1 leading and player 0 coming last.
  const int scores[] = {10, 40, 20, 30};
  for (int i = 0; i < 4; ++i) {
    auto res = WriteScore(
        players[i], "global",
        {{"score", std::to_string(scores[i])}, {"subscore", "0"}, {"metadata", R"({"playerName":"p"})"}});
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(Json(res)["owner_id"], players[i].userId);
  }

  // A limit of 3 over four records leaves one for a second page, which is what makes the reply
  // carry a next_cursor.
  auto page = Json(Get(players[0], "/v2/leaderboard/global?limit=3"));
  EXPECT_EQ(ScoresOf(page["records"]), (Scores{"40", "30", "20"}));
  EXPECT_EQ(page["records"][0]["owner_id"], players[1].userId);
  EXPECT_EQ(page["records"][0]["username"], players[1].username);
  EXPECT_EQ(page["records"][0]["rank"], "1");
  EXPECT_EQ(page["records"][2]["rank"], "3");
  EXPECT_EQ(page["records"][0]["metadata"], R"({"playerName":"p"})");
  EXPECT_TRUE(page["records"][0].contains("create_time") && page["records"][0].contains("update_time"));
  // The count covers the whole board, so it is 4 although this page holds three records.
  EXPECT_EQ(page["rank_count"], "4");

  // The cursor resumes after the third record. Ranks are counted over the whole board, so the lone
  // record here has rank 4 and not 1, and the last page carries no further cursor.
  auto rest = Json(
      Get(players[0], "/v2/leaderboard/global?limit=3&cursor=" + page["next_cursor"].get<std::string>()));
  EXPECT_EQ(ScoresOf(rest["records"]), (Scores{"10"}));
  EXPECT_EQ(rest["records"][0]["rank"], "4");
  EXPECT_FALSE(rest.contains("next_cursor"));

  // The limit cuts down records but not owner_records: only the leader's 40 is listed, yet player
  // 0 is still found with rank 4.
  auto mine = Json(Get(players[0], "/v2/leaderboard/global?limit=1&owner_ids=" + players[0].userId));
  EXPECT_EQ(ScoresOf(mine["records"]), (Scores{"40"}));
  ASSERT_EQ(mine["owner_records"].size(), 1u);
  EXPECT_EQ(mine["owner_records"][0]["rank"], "4");
  EXPECT_EQ(Json(Get(players[0], "/v2/leaderboard/global"))["records"].size(), 1u)
      << "Nakama's default limit";
  // A limit above the range is refused and not cut down to the maximum.
  EXPECT_EQ(Get(players[0], "/v2/leaderboard/global?limit=101")->status, 400);
  // The number is 2^32 + 2, so a parser that kept just the low 32 bits would see a valid limit of
  // 2 and answer 200.
  EXPECT_EQ(Get(players[0], "/v2/leaderboard/global?limit=4294967298")->status, 400) << "not wrapped to 2";
  EXPECT_EQ(Get(players[0], "/v2/leaderboard/global?limit=5&owner_ids=nope")->status, 400);
}

// Every case gets a board of its own, writes 10 and then 5, and looks at the score the second
// write returns.
TEST_F(LeaderboardTest, TheBoardsOperatorAndOrderDecideWhatAWriteKeeps) {
  struct Case {
    const char* sort;
    const char* op;
    // Both a name and a number are accepted as an override, which is why the field is json and not
    // a string.
    json writeOperator;  // a per-write override, or null
    std::string expected;
  };
  // After 10 and then 5, "best" keeps 10 when descending and 5 when ascending, "set" keeps the
  // last value 5, and "incr" adds up to 15. With "decr" both writes subtract from a score that
  // starts at nothing and stops at zero, hence 0 and not 10 - 5 = 5. In the last two cases the
  // override beats the board's "best", so the lower 5 replaces 10.
  const Case cases[] = {
      {"desc", "best", nullptr, "10"}, {"asc", "best", nullptr, "5"},  {"desc", "set", nullptr, "5"},
      {"desc", "incr", nullptr, "15"}, {"desc", "decr", nullptr, "0"}, {"desc", "best", "SET", "5"},
      {"desc", "best", 2, "5"},
  };
  auto player = Login("device-0000000001");
  int board = 0;
  for (const auto& c : cases) {
    std::string id = "board" + std::to_string(board++);
    ASSERT_EQ(Create(player, id, c.sort, c.op)["success"], true);
    // The first score goes out as a number and the second as text, so both forms are covered.
    ASSERT_EQ(WriteScore(player, id, {{"score", 10}})->status, 200);
    json second = {{"score", "5"}};
    // The key is left out when there is no override; otherwise the request would carry an explicit
    // null.
    if (!c.writeOperator.is_null()) second["operator"] = c.writeOperator;
    auto res = WriteScore(player, id, second);
    ASSERT_EQ(res->status, 200) << res->body;
    // Reading with a default of "0" lets the "decr" case pass whether a zero score is sent or
    // omitted.
    EXPECT_EQ(Json(res).value("score", "0"), c.expected) << c.sort << " " << c.op << " " << c.writeOperator;
    // Writes are counted even when they do not improve the score, as with the 5 that loses to 10
    // on a descending "best" board.
    EXPECT_EQ(Json(res)["num_score"], 2);
  }
}

TEST_F(LeaderboardTest, WritesAreValidated) {
  auto player = Login("device-0000000001");
  Create(player, "global", "desc", "best");
  // Each record breaks one field: a negative score, a negative subscore, a score that is not a
  // number, metadata that is not JSON, and an unknown operator.
  const json bad[] = {{{"score", "-1"}},
                      {{"score", "1"}, {"subscore", -2}},
                      {{"score", "ten"}},
                      {{"score", 1}, {"metadata", "not json"}},
                      {{"score", 1}, {"operator", "SOMETIMES"}}};
  for (const auto& record : bad) EXPECT_EQ(WriteScore(player, "global", record)->status, 400) << record;
  // A good write to the same board succeeds, so the refusals above came from the records and not
  // from the board.
  EXPECT_EQ(WriteScore(player, "global", {{"score", "7"}})->status, 200);
}

TEST_F(LeaderboardTest, CreationIsIdempotentAndDeletionLimitedToTheLoneCreator) {
  auto creator = Login("device-0000000001");
  auto other = Login("device-0000000002");
  EXPECT_EQ(Create(creator, "global", "desc", "set")["message"], "created");
  // The second request differs in sort order, operator and player, and is still answered with
  // "already exists" instead of an error.
  EXPECT_EQ(Create(other, "global", "asc", "incr")["message"], "already exists");
  EXPECT_EQ(
      RpcRaw(creator, "create_leaderboard", R"({"id":"x","sort_order":"sideways","operator":"set"})")->status,
      400);

  // Checked before anyone else has written, so the refusal can only stem from who created the
  // board.
  EXPECT_EQ(RpcRaw(other, "delete_leaderboard", R"({"id":"global"})")->status, 403);
  // This record by another player is what turns the creator's own deletion below into a 403.
  ASSERT_EQ(WriteScore(other, "global", {{"score", 3}})->status, 200);
  EXPECT_EQ(RpcRaw(creator, "delete_leaderboard", R"({"id":"global"})")->status, 403)
      << "others have records";

  Create(creator, "mine", "desc", "set");
  // The creator's own record does not stand in the way of deleting the board.
  ASSERT_EQ(WriteScore(creator, "mine", {{"score", 3}})->status, 200);
  EXPECT_EQ(Rpc(creator, "delete_leaderboard", {{"id", "mine"}})["success"], true);
  EXPECT_EQ(Get(creator, "/v2/leaderboard/mine?limit=5")->status, 404);
  EXPECT_EQ(RpcRaw(creator, "delete_leaderboard", R"({"id":"mine"})")->status, 404);
}

TEST_F(LeaderboardTest, BoardsWithoutRanksListInOrderWithoutRanks) {
  auto player = Login("device-0000000001");
  Create(player, "plain", "desc", "set", false);
  WriteScore(player, "plain", {{"score", 3}});
  auto page = Json(Get(player, "/v2/leaderboard/plain?limit=5"));
  ASSERT_EQ(page["records"].size(), 1u);
  // Both rank fields are missing altogether, not sent as zero.
  EXPECT_FALSE(page["records"][0].contains("rank"));
  EXPECT_FALSE(page.contains("rank_count"));
}

class TournamentTest : public DevServerTest {
 protected:
  // Returns null JSON when the tournament is not listed. Indexing a non-const null value with a
  // key quietly creates an entry, so check is_object() first where the listing itself is under
  // test.
  json Weekly(const Session& who) {
    auto list = Json(Get(who, "/v2/tournament?category_start=0&category_end=10&limit=100"))["tournaments"];
    for (const auto& t : list) {
      if (t["id"] == "weekly_tournament") return t;
    }
    return json();
  }
  // PUT is the usual method; the parameter lets a test try the POST form as well.
  httplib::Result WriteScore(const Session& who, const json& record, const std::string& method = "PUT") {
    return Send(method, who, "/v2/tournament/weekly_tournament", record);
  }
};

TEST_F(TournamentTest, TheListingCarriesTheResetTimesAsUnixSeconds) {
  auto player = Login("device-0000000001");
  auto weekly = Weekly(player);
  ASSERT_TRUE(weekly.is_object());
  ASSERT_TRUE(weekly["next_reset"].is_number()) << "uint32 fields are JSON numbers";
  int64_t nextReset = weekly["next_reset"];
  int64_t now = std::time(nullptr);
  const int64_t week = 7 * 24 * 3600;
  EXPECT_GT(nextReset, now);
  EXPECT_LE(nextReset, now + week);
  // Resets lie a whole number of weeks from a fixed Saturday, so the remainder is zero on whatever
  // day the test runs.
  EXPECT_EQ((nextReset - 1704499200) % week, 0) << "weekly from Saturday 2024-01-06";
  EXPECT_EQ(weekly["end_active"], nextReset);
  // The previous reset plus the duration gives the next one, so the periods join without a gap.
  EXPECT_EQ(weekly["prev_reset"], nextReset - week);
  EXPECT_EQ(weekly["duration"], week);
  EXPECT_EQ(weekly["can_enter"], true);
  EXPECT_EQ(weekly["join_required"], true);
  EXPECT_EQ(weekly["sort_order"], 1);

  // The tournament shows up for categories 0 to 10 but not for 1 to 10, so its category is 0.
  EXPECT_TRUE(
      Json(Get(player, "/v2/tournament?category_start=1&category_end=10&limit=100"))["tournaments"].empty());
  EXPECT_EQ(Json(Get(player, "/v2/tournament"))["tournaments"].size(), 1u);
}

TEST_F(TournamentTest, PlayersJoinBeforeWritingAndAreListedFromTheJoin) {
  auto player = Login("device-0000000001");
  auto before = WriteScore(player, {{"score", "50"}});
  EXPECT_EQ(before->status, 400);
  EXPECT_EQ(Json(before)["message"], "Must join tournament before attempting to write value.");

  ASSERT_EQ(Send("POST", player, "/v2/tournament/weekly_tournament/join", json::object())->status, 200);
  ASSERT_EQ(Send("POST", player, "/v2/tournament/weekly_tournament/join", json::object())->status, 200)
      << "joining twice is harmless";
  // A joined player is listed before writing a score, with the score field absent.
  auto joined = Json(Get(player, "/v2/tournament/weekly_tournament?limit=10"))["records"];
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_FALSE(joined[0].contains("score")) << "a join scores nothing";
  EXPECT_EQ(Weekly(player)["size"], 1);

  auto written = WriteScore(player, {{"score", "50"}, {"metadata", R"({"score":50})"}});
  ASSERT_EQ(written->status, 200) << written->body;
  EXPECT_EQ(Json(written)["score"], "50");
  // The listing gives the reset as Unix seconds and the record gives its expiry as UTC text, so
  // the seconds are formatted the same way before comparing. The text is 20 characters long, for
  // example 2024-01-06T00:00:00Z, which fits the buffer.
  std::time_t nextReset = Weekly(player)["next_reset"].get<int64_t>();
  std::tm utc{};
  gmtime_r(&nextReset, &utc);
  char expiry[32];
  std::strftime(expiry, sizeof expiry, "%Y-%m-%dT%H:%M:%SZ", &utc);
  EXPECT_EQ(Json(written)["expiry_time"], expiry) << "a period's records expire at its reset";
  // The lower score is accepted with 200 but does not replace the 50, as the listing below shows.
  ASSERT_EQ(WriteScore(player, {{"score", "40"}}, "POST")->status, 200) << "the older POST form";
  auto records = Json(Get(player, "/v2/tournament/weekly_tournament?limit=10&owner_ids=" + player.userId));
  EXPECT_EQ(records["records"][0]["score"], "50") << "the best score stays";
  EXPECT_EQ(records["owner_records"][0]["owner_id"], player.userId);

  EXPECT_EQ(Get(player, "/v2/tournament/nope?limit=10")->status, 404);
  EXPECT_EQ(Send("POST", player, "/v2/tournament/nope/join", json::object())->status, 404);
}

TEST_F(TournamentTest, AResetStartsAnEmptyPeriodAndKeepsThePastOneListable) {
  auto player = Login("device-0000000001");
  Send("POST", player, "/v2/tournament/weekly_tournament/join", json::object());
  ASSERT_EQ(WriteScore(player, {{"score", "50"}})->status, 200);
  // Taken before the clock moves, because the past period is later asked for by its expiry time.
  int64_t firstExpiry = Weekly(player)["next_reset"];

  // Exactly one week crosses exactly one reset, wherever in the week the test starts.
  server->AdvanceClock(std::chrono::hours(24 * 7));
  player = Login("device-0000000001");
  auto weekly = Weekly(player);
  EXPECT_EQ(weekly["next_reset"], firstExpiry + 7 * 24 * 3600);
  // With nobody joined in the new period the size field is absent.
  EXPECT_FALSE(weekly.contains("size"));
  EXPECT_TRUE(Json(Get(player, "/v2/tournament/weekly_tournament?limit=10"))["records"].empty());
  auto past =
      Json(Get(player, "/v2/tournament/weekly_tournament?limit=10&expiry=" + std::to_string(firstExpiry)));
  EXPECT_EQ(ScoresOf(past["records"]), (Scores{"50"}));
  EXPECT_EQ(WriteScore(player, {{"score", "1"}})->status, 400) << "each period is joined anew";
}

TEST_F(TournamentTest, TheGamesTournamentProceduresJoinAndWriteForTheSessionsPlayer) {
  auto player = Login("device-0000000001");
  const std::string metadata =
      R"({"uniqueId":"u","score":70,"playerName":"Ali","avatarKey":"a1","avatarFrameKey":"f1"})";
  auto write = [&](const char* procedure, const json& payload) { return Rpc(player, procedure, payload); };
  // No join comes first: unlike a direct write, the procedure succeeds for a player who has not
  // joined.
  auto ok = write("write_tournament_record", {{"tournamentId", "weekly_tournament"},
                                              {"score", 70},
                                              {"metadata", metadata},
                                              {"userId", player.userId},
                                              {"username", player.username},
                                              {"game_version", 41}});
  EXPECT_EQ(ok, (json{{"success", true}, {"message", ""}}));
  auto records = Json(Get(player, "/v2/tournament/weekly_tournament?limit=10"))["records"];
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["score"], "70");
  // The metadata must come back character for character as it was sent.
  EXPECT_EQ(records[0]["metadata"], metadata);

  // The join procedure also writes a score, and 90 beats the 70 already there.
  EXPECT_EQ(write("join_tournament_rpc", {{"tournamentId", "weekly_tournament"}, {"score", 90}})["success"],
            true);
  EXPECT_EQ(Json(Get(player, "/v2/tournament/weekly_tournament?limit=10"))["records"][0]["score"], "90");

  // An unknown tournament, a negative score, a score sent as text and broken metadata. The direct
  // HTTP write accepts a score as text; this procedure does not.
  const json refused[] = {{{"tournamentId", "nope"}, {"score", 1}},
                          {{"tournamentId", "weekly_tournament"}, {"score", -1}},
                          {{"tournamentId", "weekly_tournament"}, {"score", "1"}},
                          {{"tournamentId", "weekly_tournament"}, {"score", 1}, {"metadata", "{oops"}}};
  for (const auto& payload : refused) {
    auto answer = write("write_tournament_record", payload);
    EXPECT_EQ(answer["success"], false) << payload;
    EXPECT_FALSE(answer.value("message", "").empty()) << payload;
  }
  // The tournament already exists at this point, and asking to create it still reports success.
  EXPECT_EQ(write("create_weekly_tournament", json::object())["success"], true);
}

}  // namespace
}  // namespace devserver_test
