/*
 * Exercises the tournament manager against a devserver set up with tournaments of the test's own.
 * It follows a score from the join through the write procedure to the record read back, and a
 * reset time from the server's Unix seconds to the ticks the game uses. Most failures here end as
 * a log line and not as an exception, so the tests look at both the log and the stored record. The
 * exception to that is a missing session, which makes the calls throw. Records can be seen by
 * others, so the tests also check that the id used to log in reaches neither them nor the log.
 */
#include "online/tournament/nakama_tournament_manager.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/player_data/public_id.h"
#include "online/nakama/nakama_manager.h"
#include "tests/leaderboard/leaderboard_fixture.h"

using namespace leaderboardtest;
using namespace online;
using engine::LogLevel;

namespace {

// In seconds, the unit of the devserver's period and epoch.
constexpr int64_t kWeek = 7 * 24 * 3600;

// An expiry of 0 stands for none and is left out of the listing's query; the count of 5 is sent as
// "limit=5".
LeaderboardConfig Tournament(const std::string& id, int64_t expiry = 0) {
  LeaderboardConfig config;
  config.leaderboardId = id;
  config.leaderboardCount = 5;
  config.expiry = expiry;
  return config;
}

devserver::TournamentConfig Cup(const std::string& id, int category = 0) {
  devserver::TournamentConfig cup;
  cup.id = id;
  cup.category = category;
  cup.op = 2;  // set, so each write shows its own metadata
  return cup;
}

class NakamaTournamentManagerTest : public ServerTest {
 protected:
  NakamaTournamentManager& Tournaments() { return *Manager().TournamentManager; }
  // The given tournaments replace the configuration's default ones, so a test knows exactly which
  // ids exist.
  void StartWith(std::vector<devserver::TournamentConfig> cups) {
    devserver::DevServerConfig config;
    config.tournaments = std::move(cups);
    StartServerWith(std::move(config));
  }
  // The player's record in the tournament's current period.
  platform::nakama::ApiLeaderboardRecord MyRecord(const std::string& id) {
    auto list = Await(Tournaments().GetTournamentRecords(Tournament(id)));
    EXPECT_TRUE(list);
    // A helper that returns a value cannot use ASSERT, so it records the failure and hands back a
    // default record.
    if (!list) return {};
    for (const auto& record : list->records)
      if (record.ownerId == MyUserId()) return record;
    ADD_FAILURE() << "no record of the player in " << id;
    return {};
  }
  // The score here is the tournament currency of 34 that the fixture stores, not the score being
  // written: a write of 11 still carries 34. The text is compared as a whole, so key order and
  // spacing count too.
  std::string ProfileMetadata() const {
    return R"({"uniqueId":")" + foundation::PublicId::Of(kUniqueId) +
           R"(","score":34,"playerName":"سارا","avatarKey":"Avatar_3","avatarFrameKey":"Frame_1"})";
  }
};

TEST_F(NakamaTournamentManagerTest, TheWriteSendsTheGivenMetadataOrThePlayersPublicProfile) {
  StartWith({Cup("weekly_tournament")});
  const std::string given = R"({"uniqueId":"fedcba9876543210","score":5,"playerName":"x"})";
  // Null and empty metadata both mean that the manager builds the profile itself; other text is
  // passed on unchanged.
  struct Case {
    const char* name;
    std::optional<std::string> metadata;
    bool generated;
  };
  int score = 10;
  for (const Case& c :
       {Case{"null", std::nullopt, true}, Case{"empty", std::string(), true}, Case{"given", given, false}}) {
    SCOPED_TRACE(c.name);
    // Gives 11, 12 and 13. The log is not cleared between rounds, so a new score each time ties
    // the one success line and the record to this round's write.
    ++score;
    Await(Tournaments().WriteInTournamentRecordsRPC(Tournament("weekly_tournament"), score, c.metadata));
    EXPECT_EQ(CountLines("✅ رکورد تورنمنت با موفقیت ثبت شد: " + std::to_string(score)), 1);
    auto record = MyRecord("weekly_tournament");
    EXPECT_EQ(record.score, score);
    EXPECT_EQ(record.metadata, c.generated ? ProfileMetadata() : given);
  }
  // Records are public: the id that logs the device in is in none of them, nor in the log.
  EXPECT_EQ(MyRecord("weekly_tournament").metadata.find(kUniqueId), std::string::npos);
  // The last record holds the given metadata, so the generated text is checked here, through the
  // string the loop found equal to the stored one.
  EXPECT_EQ(ProfileMetadata().find(kUniqueId), std::string::npos);
  ExpectNoLineHolds(kUniqueId);
  EXPECT_EQ(_log.Count(LogLevel::Error), 0);
}

TEST_F(NakamaTournamentManagerTest, SubmittingJoinsThenWritesAndSaysSoOnlyWhenBothWorked) {
  StartWith({Cup("weekly_tournament")});
  Await(Tournaments().SubmitTournamentScore(25, Tournament("weekly_tournament")));
  EXPECT_EQ(CountLines("✅ Joined tournament "), 1);
  EXPECT_EQ(CountLines("✅ Score 25 submitted to tournament"), 1);
  EXPECT_EQ(MyRecord("weekly_tournament").metadata, ProfileMetadata());

  // A join that fails ends it before the write.
  _log.Clear();
  // Forgets the successful write above, which would otherwise be counted as one made after the
  // failed join.
  _server->ClearRequests();
  Await(Tournaments().SubmitTournamentScore(26, Tournament("no_such_cup")));
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "❌ Error in JoinAndSubmitScoreAsync: "), 1);
  EXPECT_TRUE(RequestsTo("POST", "/v2/rpc/write_tournament_record").empty());

  // A write that fails is logged once, and the score is not reported as submitted.
  _log.Clear();
  // Fails the write alone and just once: the join before it still goes through.
  _server->AddFault({"POST /v2/rpc/write_tournament_record", {}, 500, devserver::Corruption::kNone, 1});
  Await(Tournaments().SubmitTournamentScore(27, Tournament("weekly_tournament")));
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "RPC Error writing tournament record: "), 1);
  EXPECT_EQ(CountLines("submitted to tournament"), 0);
  // The refused 27 left the earlier 25 in place.
  EXPECT_EQ(MyRecord("weekly_tournament").score, 25);
}

// Three failures at different depths: the procedure answers with a refusal, the answer cannot be
// read, and no session can be had at all. The first two are logged and the call completes; the
// last comes before the write and is thrown to the caller.
TEST_F(NakamaTournamentManagerTest, AWriteThatFailsIsOnlyLoggedUnlessThereIsNoSession) {
  StartWith({Cup("weekly_tournament")});
  // Refused by the procedure: its message.
  Await(Tournaments().WriteInTournamentRecordsRPC(Tournament("no_such_cup"), 5, std::nullopt));
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "❌ خطا در ثبت رکورد تورنمنت: Tournament not found."), 1);
  // An answer that is no response.
  _server->AddFault({"POST /v2/rpc/write_tournament_record", {}, 0, devserver::Corruption::kPayload, 1});
  Await(Tournaments().WriteInTournamentRecordsRPC(Tournament("weekly_tournament"), 5, std::nullopt));
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "RPC Error writing tournament record: "), 1);

  // The manager goes first, so that the next call builds one that reads the closed port and has no
  // session to reuse.
  _manager.reset();
  WriteConfig(nettest::ClosedPort());
  _log.Clear();
  EXPECT_ANY_THROW(
      Await(Tournaments().WriteInTournamentRecordsRPC(Tournament("weekly_tournament"), 5, std::nullopt)));
  EXPECT_EQ(CountLines("RPC Error writing tournament record"), 0);
  EXPECT_ANY_THROW(Await(Tournaments().GetTournamentRecords(Tournament("weekly_tournament"))));
  EXPECT_ANY_THROW(Await(Tournaments().GetTournamentResetTime(Tournament("weekly_tournament"))));
}

TEST_F(NakamaTournamentManagerTest, ListingSendsTheExpiryOnlyWhenThereIsOneAndGivesNoneForARefusal) {
  StartWith({Cup("weekly_tournament")});
  Await(Tournaments().WriteInTournamentRecordsRPC(Tournament("weekly_tournament"), 8, std::nullopt));
  const int64_t now = gatewaytest::SystemNow();
  for (int64_t expiry : {int64_t(0), now}) {
    SCOPED_TRACE(expiry);
    // Leaves one listing per round in the request log, so sent[0] is this round's.
    _server->ClearRequests();
    auto list = Await(Tournaments().GetTournamentRecords(Tournament("weekly_tournament", expiry)));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->records.size(), 1u);
    EXPECT_EQ(list->records[0].score, 8);
    auto sent = RequestsTo("GET", "/v2/tournament/weekly_tournament");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].query.find("limit=5"), std::string::npos);
    EXPECT_EQ(sent[0].query.find("owner_ids"), std::string::npos);
    if (expiry == 0)
      EXPECT_EQ(sent[0].query.find("expiry"), std::string::npos) << sent[0].query;
    else
      EXPECT_NE(sent[0].query.find("expiry=" + std::to_string(now)), std::string::npos) << sent[0].query;
  }

  _log.Clear();
  // A refused listing gives an empty result, which differs from a list without records, and is
  // logged as information and not as an error.
  EXPECT_FALSE(Await(Tournaments().GetTournamentRecords(Tournament("no_such_cup"))));
  EXPECT_EQ(CountLinesAt(LogLevel::Info, "GET /v2/tournament/no_such_cup failed"), 1);
}

TEST_F(NakamaTournamentManagerTest, TheResetTimeIsOnTheServerClockAndNoneBeyondTheFirstHundred) {
  std::vector<devserver::TournamentConfig> cups;
  for (int i = 0; i < 100; ++i) {
    char id[16];
    // Zero padding keeps the order of the ids the same as that of the numbers, from cup000 to
    // cup099.
    std::snprintf(id, sizeof id, "cup%03d", i);
    cups.push_back(Cup(id));
  }
  cups.push_back(Cup("zz_late"));  // 101st in the server's order
  cups.push_back(Cup("far_category", 11));
  StartWith(cups);
  MyUserId();  // connected before the log is read

  // The entry with id "cup050", well inside the first hundred.
  const devserver::TournamentConfig& cup = cups[50];
  const int64_t now = gatewaytest::SystemNow();
  // Whole periods passed since the epoch, plus one. With an epoch of 100, a period of 10 and a
  // clock at 125, this is 100 + (2 + 1) * 10 = 130; at exactly 130 it is already 140.
  const int64_t nextReset = cup.epoch + ((now - cup.epoch) / cup.period + 1) * cup.period;
  struct Case {
    const char* id;
    std::optional<int64_t> expected;
  };
  for (const Case& c : {Case{"cup050", NakamaTournamentManager::ToServerClockTicks(nextReset)},
                        Case{"zz_late", std::nullopt}, Case{"far_category", std::nullopt}}) {
    SCOPED_TRACE(c.id);
    _log.Clear();
    EXPECT_EQ(Await(Tournaments().GetTournamentResetTime(Tournament(c.id))), c.expected);
    // One line for each lookup, which is why the connection had to be made and the log cleared
    // beforehand.
    ASSERT_EQ(_log.Lines().size(), 1u);
    // When no reset is found the line keeps its wording with nothing in front of it.
    EXPECT_EQ(_log.Lines()[0].text, c.expected ? std::to_string(nextReset) + " reset time" : " reset time");
  }
}

TEST_F(NakamaTournamentManagerTest, AResetInUnixSecondsBecomesTicksSinceTheYearOne) {
  devserver::TournamentConfig cup = Cup("autumn_cup");
  cup.period = kWeek;
  // One period before 1,700,000,000, so the first period ends on that second.
  cup.epoch = 1'700'000'000 - kWeek;
  StartWith({cup});
  MyUserId();
  // Back to a moment in the week that ends at 1,700,000,000.
  _server->AdvanceClock(std::chrono::seconds(1'699'999'000 - gatewaytest::SystemNow()));

  // Ticks are 100 nanoseconds, so 1,700,000,000 seconds are 17,000,000,000,000,000 of them. Added
  // to the 621,355,968,000,000,000 ticks between the year one and 1970, they give this value, with
  // no time zone shift.
  EXPECT_EQ(Await(Tournaments().GetTournamentResetTime(Tournament("autumn_cup"))), 638'355'968'000'000'000);
  EXPECT_EQ(CountLines("1700000000 reset time"), 1);
  EXPECT_EQ(Await(Tournaments().GetTournamentEndActiveTime("autumn_cup")), 638'355'968'000'000'000);
}

TEST_F(NakamaTournamentManagerTest, TheOperationsTheGameDoesNotCall) {
  StartWith({Cup("weekly_tournament")});
  Await(Tournaments().CreateTournament());
  EXPECT_EQ(CountLines("Try to create tournament..."), 1);
  EXPECT_EQ(CountLines("Create tournament..."), 1);
  _server->AddFault({"POST /v2/rpc/create_weekly_tournament", {}, 500, devserver::Corruption::kNone, 1});
  // A failed creation is taken as a sign that the tournament may be there already, so it is logged
  // as information and the call completes.
  Await(Tournaments().CreateTournament());
  EXPECT_EQ(CountLinesAt(LogLevel::Info, "Tournament may already exist: "), 1);

  auto client = Await(Manager().GetClient());
  auto session = Await(Manager().GetSession());
  Await(Tournaments().JoinTournamentRPC(session, client, Tournament("weekly_tournament"), 3, std::nullopt));
  EXPECT_EQ(CountLines("با موفقیت به مسابقه پیوست"), 1);
  // Joining without metadata stores the generated profile, as the write does.
  EXPECT_EQ(MyRecord("weekly_tournament").metadata, ProfileMetadata());
  Await(Tournaments().JoinTournamentRPC(session, client, Tournament("no_such_cup"), 3, std::nullopt));
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "❌ خطا در ورود به تورنمنت: Tournament not found."), 1);

  const std::string metadata = R"({"score":40})";
  Await(Tournaments().WriteInTournamentRecords(Tournament("weekly_tournament"), 40, metadata));
  EXPECT_EQ(MyRecord("weekly_tournament").score, 40);
  // Replaces the profile stored by the join, since the tournament's operator is set.
  EXPECT_EQ(MyRecord("weekly_tournament").metadata, metadata);
  Await(Tournaments().WriteInTournamentRecords(Tournament("no_such_cup"), 40, metadata));
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "Error writing leaderboard record: "), 1);
}

}  // namespace
