// The Yalda event's state as the server keeps it: how it is read, when the player's record may be
// written, and the devserver's running event and published results.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "foundation/player_data/public_id.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/date_time.h"
#include "live_ops/yalda/yalda_leaderboard_controller.h"
#include "live_ops/yalda/yalda_remote_data_model.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "tests/leaderboard/leaderboard_fixture.h"

using namespace leaderboardtest;
using live_ops::YaldaRemoteDataModel;

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

TEST(YaldaRemoteDataModel, ReadsItsMembersByNameInAnyLetterCase) {
  // An empty endTime means that no model is expected at all, as for a JSON null. That differs from
  // 0, which is what a model holds when the object lacks the member.
  struct Case {
    const char* value;
    std::optional<int64_t> endTime;
    bool icon, results;
  } cases[] = {
      {R"({"EndTime": 1700000000, "ShouldIconActive": true, "ShouldShowResult": true})", 1'700'000'000, true,
       true},
      {R"({"endtime": 1700000000, "SHOULDICONACTIVE": true, "shouldShowresult": false})", 1'700'000'000, true,
       false},
      {R"({"ShouldIconActive": true})", 0, true, false},
      {R"({})", 0, false, false},
      // After 2038, beyond a 32-bit number of seconds.
      {R"({"EndTime": 4102444800})", 4'102'444'800, false, false},
      {"null", std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<YaldaRemoteDataModel> model = YaldaRemoteDataModel::Read(c.value);
    ASSERT_EQ(model.has_value(), c.endTime.has_value());
    if (!model) continue;
    EXPECT_EQ(model->EndTime, *c.endTime);
    EXPECT_EQ(model->ShouldIconActive, c.icon);
    EXPECT_EQ(model->ShouldShowResult, c.results);
  }
  // An array, text in place of a number, a number beyond 64 bits and cut-off JSON must each throw.
  // Returning no model instead would make a damaged state look like a null one.
  for (const char* unreadable : {"[1]", "{\"EndTime\": \"soon\"}", "{\"EndTime\": 1e30}", "{cut"}) {
    SCOPED_TRACE(unreadable);
    EXPECT_ANY_THROW(YaldaRemoteDataModel::Read(unreadable));
  }
}

// Unix seconds enter the game's clock, counted from 0001-01-01, in that one place.
TEST(YaldaRemoteDataModel, TheEndTimeIsATimeOfTheGamesServerClock) {
  YaldaRemoteDataModel model;
  model.EndTime = 1'700'000'000;
  // The literal pins the result independently of the constants in the next check: 1,700,000,000
  // seconds are 17,000,000,000,000,000 ticks, added to the epoch's 621,355,968,000,000,000.
  EXPECT_EQ(model.EndTimeTicks(), 638'355'968'000'000'000);
  EXPECT_EQ(model.EndTimeTicks(), foundation::DateTime::UnixEpochTicks + 1'700'000'000 * kTicksPerSecond);
  // About 4.6 quintillion seconds still fit in 64 bits, but multiplied by 10,000,000 they do not.
  // The conversion has to throw, since a wrapped result could pass for a real time.
  model.EndTime = std::numeric_limits<int64_t>::max() / 2;
  EXPECT_THROW(model.EndTimeTicks(), std::out_of_range);
}

class YaldaStateTest : public ServerTest {
 protected:
  // The clock and the manager live in static storage, so both are put back or released here to
  // keep them from reaching the next test.
  ~YaldaStateTest() override {
    live_ops::YaldaOnlineClock() = _savedClock;
    online::OnlineServices::Storage().nakamaManager.reset();
  }
  // With the default of -1 the server holds no event state until a test writes one; a number of
  // days, such as 3, makes the server provide a running event itself.
  void Start(int runningDays = -1) {
    devserver::DevServerConfig config;
    config.yalda.runningDays = runningDays;
    StartServerWith(config);
    Manager();
    online::OnlineServices::Storage().nakamaManager = _manager;
    Await(Manager().LeaderboardManager->CreateLeaderboard(Config()));
    // Cleared last, so the requests made during the setup are not in the log that Writes counts.
    _server->ClearRequests();
  }
  live_ops::YaldaLeaderboardConfig Config() {
    return *_harness.world().assets().Load<live_ops::YaldaLeaderboardConfig>("YaldaLeaderboardConfig");
  }
  // Takes the raw JSON text, which lets a test store odd letter case or a member of the wrong
  // type.
  void WriteState(const std::string& value) {
    _server->WriteSystemObject(Config().collectionName, Config().storageKey, value);
  }
  void SetNow(int64_t ticks) {
    // The reading is captured by value, so each call installs a clock fixed at that tick.
    live_ops::YaldaOnlineClock() = [ticks]() -> engine::Task<int64_t> { co_return ticks; };
  }
  // Counts the write requests sent for this board since Start, so it shows whether the controller
  // tried to write, not what the server kept.
  int Writes() {
    return static_cast<int>(RequestsTo("POST", "/v2/leaderboard/" + Config().leaderboardId).size());
  }
  std::function<engine::Task<int64_t>()> _savedClock = live_ops::YaldaOnlineClock();
};

// A null value reads as an object without a model (see the table above); the server's storage itself
// takes only JSON objects, so the null state is worked through here, as the read hands it on.
TEST(YaldaEventState, TheRecordIsAcceptedWithoutAStateToTheTickOfTheEndAndNeverWithANullOne) {
  // The same moment as the EndTime of 1,700,000,000 seconds below, in ticks, so that cases can sit
  // exactly one tick from it.
  const int64_t end = 638'355'968'000'000'000;
  // The three states are no object at all, an object whose value gave no model, and an object with
  // an end time. The first accepts records and the second refuses them, so they must not be
  // merged.
  live_ops::YaldaEventState none;
  live_ops::YaldaEventState null{true, std::nullopt};
  live_ops::YaldaEventState running{true, YaldaRemoteDataModel::Read(R"({"EndTime": 1700000000})")};
  struct Case {
    const live_ops::YaldaEventState* state;
    int64_t now;
    bool accepted;
  } cases[] = {{&none, end + 1, true},
               {&null, end - kTicksPerSecond, false},
               {&running, end - 1, true},
               {&running, end, true},
               {&running, end + 1, false}};
  // The end itself is still accepted and the next tick is not. A failure prints the distance from
  // the end in ticks, for example 1 for the last case.
  for (const Case& c : cases) EXPECT_EQ(c.state->AcceptsRecordAt(c.now), c.accepted) << c.now - end;
  // Both give no end time, so a caller that looks at this value alone cannot tell the accepting
  // state from the refusing one.
  EXPECT_EQ(null.EndActiveTime(), std::nullopt);
  EXPECT_EQ(none.EndActiveTime(), std::nullopt);
}

TEST_F(YaldaStateTest, NoObjectGivesNoEndTimeAndMembersAreReadInAnyLetterCase) {
  Start();
  live_ops::YaldaEventState state = Await(live_ops::LoadYaldaEventState(Config()));
  EXPECT_FALSE(state.hasObject);
  // A missing object gives an empty result and does not throw, unlike a state that cannot be read.
  EXPECT_EQ(Await(live_ops::TryToGetEndActiveTime(Config())), std::nullopt);

  WriteState(R"({"endTime": 1700000000, "shouldiconactive": true})");
  EXPECT_EQ(Await(live_ops::TryToGetEndActiveTime(Config())), 638'355'968'000'000'000);
  EXPECT_TRUE(Await(live_ops::TryToGetYaldaRemoteDataModel(Config()))->ShouldIconActive);
}

TEST_F(YaldaStateTest, TheRecordIsWrittenWithoutAStateAndUpToTheVeryTickOfTheEnd) {
  Start();
  auto& data = *foundation::MainContainer::DataManager();
  // The currency becomes the record's score and the saved time of the best score its sub-score;
  // both are checked on the record at the end.
  data.SetYaldaCurrency(75);
  foundation::PrefManager::SaveInt(live_ops::YaldaTokenGenerator::LastTimeOfBestScore, 4321);
  live_ops::YaldaLeaderboardController controller;
  const int64_t end = 638'355'968'000'000'000;

  // No state on the server: the record goes in.
  Await(controller.UpdatePlayerDataInLeaderboard(Config()));
  EXPECT_EQ(Writes(), 1);

  WriteState(R"({"EndTime": 1700000000})");
  // The refused case comes last, so the record examined afterwards was left by accepted writes.
  struct Case {
    int64_t now;
    bool written;
  } cases[] = {{end - kTicksPerSecond, true}, {end, true}, {end + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now - end);
    SetNow(c.now);
    // The question and the write must agree on the same tick, or the game could announce a
    // submission that is not made.
    EXPECT_EQ(Await(controller.CouldBeSubmitScore(Config())), c.written);
    // Earlier writes are still in the log, so each case compares the count before and after
    // instead of an absolute number.
    const int before = Writes();
    Await(controller.UpdatePlayerDataInLeaderboard(Config()));
    EXPECT_EQ(Writes() - before, c.written ? 1 : 0);
  }

  // The record: the currency, the sub-score, and metadata naming the player by the public id only.
  auto records = Await(Manager().LeaderboardManager->GetLeaderboardRecords(Config()));
  // Three writes were accepted, yet one player has one record, and its score is 75, not the sum of
  // 225.
  ASSERT_EQ(records.records.size(), 1u);
  EXPECT_EQ(records.records[0].score, 75);
  EXPECT_EQ(records.records[0].subscore, 4321);
  const auto metadata = nlohmann::json::parse(records.records[0].metadata);
  EXPECT_EQ(metadata["uniqueId"], foundation::PublicId::Of(kUniqueId));
  EXPECT_EQ(metadata["score"], 75);
  EXPECT_EQ(metadata["playerName"], "سارا");
  ExpectNoLineHolds(kUniqueId);
  EXPECT_EQ(records.records[0].metadata.find(kUniqueId), std::string::npos);
}

TEST_F(YaldaStateTest, AStateThatCannotBeReadFailsTheWrite) {
  Start();
  // The object is valid JSON, but its end time is text, so the read throws. The error must reach
  // the caller before a request is sent; treating it as no state would let the record in.
  WriteState(R"({"EndTime": "soon"})");
  live_ops::YaldaLeaderboardController controller;
  EXPECT_ANY_THROW(Await(controller.UpdatePlayerDataInLeaderboard(Config())));
  EXPECT_EQ(Writes(), 0);
}

TEST_F(YaldaStateTest, TheDevserversRunningEventEndsDaysAheadAndPublishesTheBestRecords) {
  Start(3);
  const std::optional<YaldaRemoteDataModel> state = Await(live_ops::TryToGetYaldaRemoteDataModel(Config()));
  ASSERT_TRUE(state);
  // The server and the test read the time at different moments, so the end may differ by up to
  // five seconds.
  EXPECT_NEAR(static_cast<double>(state->EndTime), static_cast<double>(gatewaytest::SystemNow() + 3 * 86400),
              5);
  EXPECT_TRUE(state->ShouldIconActive);
  EXPECT_FALSE(state->ShouldShowResult);

  foundation::MainContainer::DataManager()->SetYaldaCurrency(40);
  live_ops::YaldaLeaderboardController controller;
  Await(controller.UpdatePlayerDataInLeaderboard(Config()));
  // The other player writes second but with the higher score, so the published order has to come
  // from the scores and not from the order of writing.
  OtherPlayer other = LogInOtherPlayer("yalda-other-device-1");
  platform::nakama::ApiWriteRecord record;
  record.score = 90;
  record.metadata =
      R"({"uniqueId":"abc","score":1,"playerName":"نیما","avatarKey":"Avatar-02","avatarFrameKey":"Frame-02"})";
  Await(other.client->WriteLeaderboardRecord(other.session, Config().leaderboardId, record));

  // The return value is the number of published records, here the player's and the other one's.
  EXPECT_EQ(_server->PublishYaldaResults(), 2);
  const auto results =
      Await(Manager().StorageManager->LoadStorageData(Config().collectionName, "YaldaResults", ""));
  ASSERT_EQ(results.size(), 1u);
  // The results are one stored object whose data member is an array with the best record first:
  // 90, then 40.
  const auto data = nlohmann::json::parse(results[0].value)["data"];
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0]["playerName"], "نیما");
  EXPECT_EQ(data[0]["score"], 90) << "the record's score, not the metadata's";
  EXPECT_EQ(data[1]["uniqueId"], foundation::PublicId::Of(kUniqueId));
  EXPECT_EQ(data[1]["score"], 40);
  // Publishing also switches the event's state to showing results; the same flag was false after
  // the start.
  EXPECT_TRUE(Await(live_ops::TryToGetYaldaRemoteDataModel(Config()))->ShouldShowResult);
}

}  // namespace
