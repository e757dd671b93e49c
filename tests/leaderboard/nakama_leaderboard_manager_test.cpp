/*
 * Exercises the leaderboard manager against a loopback devserver and judges it by three traces:
 * the records the server holds, the requests it received and the lines logged. The central path is
 * the one for a board the server does not know: a warning, a creation call, a seed record of 0 for
 * the player, then the operation that was asked for. The other tests break one step of that path
 * at a time, to tell a missing board from a busy or unreachable server. The request log runs on
 * through a test while the line log is cleared between stages, so creation counts add up across
 * boards and line counts do not.
 */
#include "online/leaderboard/nakama_leaderboard_manager.h"

#include <gtest/gtest.h>

#include "online/nakama/nakama_manager.h"
#include "platform/nakama/nakama_error.h"
#include "tests/leaderboard/leaderboard_fixture.h"

using namespace leaderboardtest;
using namespace online;
using engine::LogLevel;

namespace {

// The values matter to the tests: the count of 10 comes back as "limit=10" in the listing's query,
// "desc" puts the highest score first, and "set" lets a later write replace the seed or a higher
// score.
LeaderboardConfig Board(const std::string& id) {
  LeaderboardConfig config;
  config.leaderboardId = id;
  config.sortOrder = "desc";
  config.leaderboardOperator = "set";
  config.resetSchedule = "";
  config.enableRanks = true;
  config.leaderboardCount = 10;
  return config;
}

class NakamaLeaderboardManagerTest : public ServerTest {
 protected:
  // Asks Manager() each time instead of keeping a reference, because one test drops the manager
  // and needs the next call to work with a new one.
  NakamaLeaderboardManager& Leaderboards() { return *Manager().LeaderboardManager; }
  // Counts the creation calls the server has logged since it started, for all boards together.
  int Creations() const { return static_cast<int>(RequestsTo("POST", "/v2/rpc/create_leaderboard").size()); }
  // The pointer leads into _notFound, so it holds only until the next call. The callers turn it
  // into a string at once, as the argument of CountLinesAt.
  const char* NotFound(const std::string& id) {
    _notFound = "Leaderboard '" + id + "' not found. Creating a new one...";
    return _notFound.c_str();
  }
  std::string _notFound;
};

// The first listing is refused because the board is unknown, which sets off the creation and the
// seed. The caller sees none of this except a result that already holds one record.
TEST_F(NakamaLeaderboardManagerTest, ListingAMissingBoardCreatesItSeedsThePlayerAndListsAgain) {
  StartServer();
  auto records = Await(Leaderboards().GetLeaderboardRecords(Board("global_all_time")));

  EXPECT_EQ(CountLinesAt(LogLevel::Warning, NotFound("global_all_time")), 1);
  EXPECT_EQ(CountLines("Leaderboard 'global_all_time' created successfully."), 1);
  EXPECT_EQ(CountLines("Initial score 0 added to leaderboard 'global_all_time'."), 1);
  EXPECT_EQ(Creations(), 1);
  // The second listing holds the seed: the player's record at 0 and 0, without metadata.
  ASSERT_EQ(records.records.size(), 1u);
  EXPECT_EQ(records.records[0].ownerId, MyUserId());
  EXPECT_EQ(records.records[0].score, 0);
  EXPECT_EQ(records.records[0].subscore, 0);
  EXPECT_EQ(records.records[0].metadata, "{}");  // how the server shows none
  auto lists = RequestsTo("GET", "/v2/leaderboard/global_all_time");
  // The first request is the one that found no board, the second the repeat after the seed.
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[1].query, "limit=10");  // no owner filter, no expiry, no cursor

  // The board exists now: listed once, created never again.
  _log.Clear();
  Await(Leaderboards().GetLeaderboardRecords(Board("global_all_time")));
  EXPECT_EQ(Creations(), 1);
  EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(_log.Count(LogLevel::Error), 0);
}

// The seed and the real record go to the same owner, so the board must end with one record holding
// 12 and 7, not two records or the seed.
TEST_F(NakamaLeaderboardManagerTest, WritingToAMissingBoardCreatesSeedsAndWritesOverTheSeed) {
  StartServer();
  const std::string metadata = R"({"uniqueId":"0123456789abcdef","score":12})";
  Await(Leaderboards().WriteInLeaderboard(Board("yalda"), 12, 7, metadata));
  EXPECT_EQ(CountLinesAt(LogLevel::Warning, NotFound("yalda")), 1);
  EXPECT_EQ(Creations(), 1);
  // Exactly two also means that the write learned of the missing board without posting a record to
  // it.
  EXPECT_EQ(RequestsTo("POST", "/v2/leaderboard/yalda").size(), 2u);  // the seed, then the record

  auto records = Await(Leaderboards().GetLeaderboardRecords(Board("yalda")));
  ASSERT_EQ(records.records.size(), 1u);
  EXPECT_EQ(records.records[0].score, 12);
  EXPECT_EQ(records.records[0].subscore, 7);
  // Compared as text, so the metadata must come back character for character.
  EXPECT_EQ(records.records[0].metadata, metadata);

  // SET: a lower score replaces the higher one.
  Await(Leaderboards().WriteInLeaderboard(Board("yalda"), 3, 1, metadata));
  records = Await(Leaderboards().GetLeaderboardRecords(Board("yalda")));
  ASSERT_EQ(records.records.size(), 1u);
  // A board that kept the best score would still show 12 here.
  EXPECT_EQ(records.records[0].score, 3);
  EXPECT_EQ(Creations(), 1);
  EXPECT_EQ(_log.Count(LogLevel::Error), 0);

  // No metadata: the record is written without any.
  Await(Leaderboards().WriteInLeaderboard(Board("plain"), 5, 0, std::nullopt));
  records = Await(Leaderboards().GetLeaderboardRecords(Board("plain")));
  ASSERT_EQ(records.records.size(), 1u);
  EXPECT_EQ(records.records[0].score, 5);
  EXPECT_EQ(records.records[0].metadata, "{}");  // how the server shows none
}

// The one fault on each board's record route is used up by the seed, the first record posted
// there. Creation itself succeeds, so a lost seed must neither stop the operation nor lead to a
// second creation.
TEST_F(NakamaLeaderboardManagerTest, ASeedThatCannotBeWrittenLogsOneErrorAndNeverCreatesTwice) {
  StartServer();
  // The board is still unknown to the record route right after its creation, once per board.
  for (const char* id : {"listed", "written"})
    _server->AddFault({std::string("POST /v2/leaderboard/") + id, {}, 404, devserver::Corruption::kNone, 1});

  auto records = Await(Leaderboards().GetLeaderboardRecords(Board("listed")));
  // The board exists but nobody has a record on it, so the listing succeeds with no rows instead
  // of throwing.
  EXPECT_TRUE(records.records.empty());
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "Error writing leaderboard record: "), 1);
  EXPECT_EQ(CountLines("Initial score"), 0);  // the seed did not go in
  EXPECT_EQ(CountLines("Failed to create leaderboard"), 0);
  EXPECT_EQ(Creations(), 1);

  _log.Clear();
  Await(Leaderboards().WriteInLeaderboard(Board("written"), 9, 2, std::nullopt));
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "Error writing leaderboard record: "), 1);
  EXPECT_EQ(Creations(), 2);  // one for each board
  records = Await(Leaderboards().GetLeaderboardRecords(Board("written")));
  ASSERT_EQ(records.records.size(), 1u);
  EXPECT_EQ(records.records[0].score, 9);  // the real write went on
}

// A listing has nothing to return without a board, so it throws. A write logs the failed creation,
// still tries its record, logs that failure too and completes.
TEST_F(NakamaLeaderboardManagerTest, AFailedCreationFailsTheListingAndLeavesTheWriteToItsOwnError) {
  StartServer();
  // The -1 keeps the fault in place for both operations below, where a 1 would let the second
  // creation through.
  _server->AddFault({"POST /v2/rpc/create_leaderboard", {}, 500, devserver::Corruption::kNone, -1});
  EXPECT_THROW(Await(Leaderboards().GetLeaderboardRecords(Board("broken"))), platform::nakama::NakamaError);
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "Failed to create leaderboard: "), 1);

  _log.Clear();
  Await(Leaderboards().WriteInLeaderboard(Board("broken"), 1, 1, std::nullopt));  // completes
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "Failed to create leaderboard: "), 1);
  // One line, not two: after a failed creation no seed is tried, just the record itself.
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "Error writing leaderboard record: "), 1);
}

// Only a "not found" answer may lead to creation. If a 503 were read that way, the seed would be
// written with "set" and turn the player's 12 into 0.
TEST_F(NakamaLeaderboardManagerTest, AServerErrorOtherThanNotFoundOnAnExistingBoardFailsAndKeepsTheScore) {
  StartServer();
  Await(Leaderboards().WriteInLeaderboard(Board("global"), 12, 4, std::nullopt));
  ASSERT_EQ(Creations(), 1);
  // Taken after the board's own seed and record, so that any growth under the fault stands out.
  const size_t writes = RequestsTo("POST", "/v2/leaderboard/global").size();
  _log.Clear();
  // A busy server refuses every call on the board, the write's probe among them.
  _server->AddFault({"/v2/leaderboard/global", {}, 503, devserver::Corruption::kNone, -1});
  EXPECT_THROW(Await(Leaderboards().GetLeaderboardRecords(Board("global"))), platform::nakama::NakamaError);
  EXPECT_THROW(Await(Leaderboards().GetMyLeaderboardRecord(Board("global"))), platform::nakama::NakamaError);
  // Unlike the write after a failed creation, this one throws: its probe could not tell whether
  // the board exists, so it stops there.
  EXPECT_THROW(Await(Leaderboards().WriteInLeaderboard(Board("global"), 20, 5, std::nullopt)),
               platform::nakama::NakamaError);
  EXPECT_THROW(Await(Leaderboards().DeleteUserDataFromLeaderboard(Board("global"))),
               platform::nakama::NakamaError);
  EXPECT_EQ(Creations(), 1) << "no board made again";
  EXPECT_EQ(CountLines("not found"), 0);
  EXPECT_EQ(RequestsTo("POST", "/v2/leaderboard/global").size(), writes) << "no seed over the score";

  // Without this the listing below would be refused as well, and the stored score could not be
  // read.
  _server->ClearFaults();
  auto records = Await(Leaderboards().GetLeaderboardRecords(Board("global")));
  ASSERT_EQ(records.records.size(), 1u);
  EXPECT_EQ(records.records[0].score, 12);
}

TEST_F(NakamaLeaderboardManagerTest, AnUnreachableServerFailsTheCallWithoutTryingToCreate) {
  struct Case {
    const char* name;
    bool hadSession;  // a session from before the server went away, or none at all
  };
  for (const Case& c : {Case{"server gone", true}, Case{"never reached", false}}) {
    SCOPED_TRACE(c.name);
    // Drops the manager of the previous round, so that the next one starts from the configuration
    // written for this case.
    _manager.reset();
    if (c.hadSession) {
      StartServer();
      // Logs in before the server stops, so the calls below fail on the board request and not for
      // want of a session.
      MyUserId();
      _server->Stop();
    } else {
      WriteConfig(nettest::ClosedPort());
    }
    _log.Clear();
    EXPECT_ANY_THROW(Await(Leaderboards().GetLeaderboardRecords(Board("global_all_time"))));
    EXPECT_ANY_THROW(Await(Leaderboards().WriteInLeaderboard(Board("global_all_time"), 1, 1, std::nullopt)));
    // A lost connection says nothing about the board, so it must not be reported as missing.
    EXPECT_EQ(CountLines("not found"), 0);
    EXPECT_EQ(CountLines("Failed to create leaderboard"), 0);
  }
}

TEST_F(NakamaLeaderboardManagerTest, TheOperationsTheGameDoesNotCall) {
  StartServer();
  // The player's own record, not the leader's, even when another player ranks first.
  Await(Leaderboards().WriteInLeaderboard(Board("all_time"), 10, 0, std::nullopt));
  auto other = LogInOtherPlayer("other-device-5b21c9e4");
  platform::nakama::ApiWriteRecord leader;
  // Written through the other player's own client, 100 outranks the player's 10 on this descending
  // board. Taking the first row of the list would therefore give the wrong record.
  leader.score = 100;
  Await(other.client->WriteLeaderboardRecord(other.session, "all_time", leader));
  auto mine = Await(Leaderboards().GetMyLeaderboardRecord(Board("all_time")));
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->ownerId, MyUserId());
  EXPECT_EQ(mine->score, 10);

  // A missing board is created on the way and answers the seed.
  mine = Await(Leaderboards().GetMyLeaderboardRecord(Board("fresh")));
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->score, 0);
  EXPECT_EQ(CountLinesAt(LogLevel::Warning, NotFound("fresh")), 1);

  Await(Leaderboards().DeleteUserDataFromLeaderboard(Board("all_time")));
  // The board is still there, so the missing record is answered with nothing and no new seed is
  // written.
  EXPECT_FALSE(Await(Leaderboards().GetMyLeaderboardRecord(Board("all_time"))));
  // Deleting from a missing board creates it and stops there: the seed stays.
  Await(Leaderboards().DeleteUserDataFromLeaderboard(Board("new_on_delete")));
  EXPECT_EQ(CountLinesAt(LogLevel::Warning, NotFound("new_on_delete")), 1);
  EXPECT_TRUE(Await(Leaderboards().GetMyLeaderboardRecord(Board("new_on_delete"))));

  Await(Leaderboards().DeleteLeaderboard("fresh"));
  EXPECT_EQ(CountLines("Leaderboard 'fresh' delete_leaderboard successfully."), 1);
  Await(Leaderboards().DeleteLeaderboard("all_time"));  // another player still has a record there
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "Failed to delete leaderboard: "), 1);

  NakamaLeaderboard board;
  board.Id = "all_time";
  // The failed call is logged and answered with an empty id; it does not throw.
  EXPECT_EQ(Await(Leaderboards().FindSuitableLeaderboard(board)), "");  // the server has no such procedure
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "RPC Error METHODNAME "), 1);
  // The line log was not cleared in this test, so this covers each operation above.
  ExpectNoLineHolds(kUniqueId);
}

}  // namespace
