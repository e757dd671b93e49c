/*
 * Drives bots through their timed cycles and checks the score, step count, timer and stored text
 * that result. A test builds a config from cycles, starts a bot under an id, then either ticks the
 * clock second by second or relaunches the services at a later device time, so that due steps are
 * caught up inside StartTrackBot. Timers belong to the services while records live in the manager
 * and in the "BotSavedRepo" text, so a relaunch loses the former and a new manager has only the
 * stored text to go by. Draws come from the fixture's scripted random, except for the manager
 * taken from the container.
 */
#include "live_ops/bots/bot_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

using namespace bots_test;
using foundation::MainContainer;
using live_ops::BotManager;
using live_ops::CycleData;
using live_ops::ProfileData;

namespace {

// The two identities differ in every field, so a test that starts one id with both can tell which
// was kept. The nicknames are already in reversed letter order, the form the profile generator
// hands out for display, and the manager must pass them on unchanged.
const ProfileData kAli{"یلع", "Avatar-01", "Frame-01"};
const ProfileData kSara{"اراس", "Avatar-02", "Frame-02"};

class BotManagerTest : public BotsFixture {
 protected:
  // The base fixture's members are built first, so `random` exists by the time it is passed here.
  // The manager outlives a Relaunch, which remakes only the services; tests of a later process
  // therefore build a second manager.
  std::shared_ptr<BotManager> bots = std::make_shared<BotManager>(random);

  // Each cycle's OnProgressed records its index and the clock, on an owner that stays alive.
  struct Step {
    int cycle;
    int64_t at;
    // Lets a whole vector of steps be compared at once, which checks count, order and times
    // together.
    bool operator==(const Step&) const = default;
  };
  // Changes the config in place, so it has to run before the StartTrackBot or Tick whose steps are
  // to be seen.
  void RecordSteps(live_ops::BotPerformanceConfig& config) {
    // Handlers are tied to an owner object and stop being called once it is destroyed; this one is
    // left alive for the whole test.
    owner = engine::Instantiate([](engine::GameObject&) {}, nullptr, "Owner");
    for (size_t i = 0; i < config.cycleDatas.size(); ++i)
      config.cycleDatas[i].OnProgressed.Bind(owner, [this, i] {
        // Now() is read when the handler runs, so the entry holds the moment the step was applied,
        // which for a caught-up step is later than the moment it was due.
        steps.push_back({static_cast<int>(i), Now()});
      });
  }
  engine::GameObject* owner = nullptr;
  std::vector<Step> steps;
};

// Cycles of 1, 2 and 1 hours run back to back, so steps fall at 11:00, 13:00 and 14:00, and the
// additive scores give 2 + 3 + 4 = 9.
TEST_F(BotManagerTest, AnAutoStartBotStepsAtTheEndOfEachCycleAndStopsAfterTheLast) {
  auto config = Config({Cycle(1, {{2, 1}}), Cycle(2, {{3, 1}}), Cycle(1, {{4, 1}})});
  RecordSteps(*config);
  bots->StartTrackBot("RaceBot1", kAli, config, BotManager::kNeverEnds);
  EXPECT_EQ(timers().GetTimerFinishTime("RaceBot1"), kTen + kHour);
  // One minute more than the four hours the cycles take, so a stray fourth step or a timer left
  // running would show.
  Tick(4 * 3600 + 60);
  EXPECT_EQ(steps, (std::vector<Step>{{0, kTen + kHour}, {1, kTen + 3 * kHour}, {2, kTen + 4 * kHour}}));
  auto score = bots->GetBotScoreRecord("RaceBot1");
  EXPECT_EQ(score->ScoreState, 3);
  EXPECT_EQ(score->Score, 9);
  EXPECT_EQ(score->lastChangeTime, std::to_string(kTen + 4 * kHour));
  EXPECT_FALSE(timers().HasTimer("RaceBot1"));
}

// The cycles were due at 11:00, 12:00 and 13:00 and the bot is reopened at 13:30, so three steps
// are applied in one call. Scores of 1, 10 and 100 make a skipped or doubled step visible in the
// sum of 111.
TEST_F(BotManagerTest, ABotReopenedAfterItsCyclesEndedGetsEveryStepInsideStartTrackBotInOrder) {
  auto config = Config({Cycle(1, {{1, 1}}), Cycle(1, {{10, 1}}), Cycle(1, {{100, 1}})});
  bots->StartTrackBot("RaceBot1", kAli, config, BotManager::kNeverEnds);

  Relaunch(kTen + 3 * kHour + 30 * 60 * foundation::TimeSpan::TicksPerSecond);
  const int64_t reopened = Now();
  BotManager later(random);
  // Bound only now, so the recorded steps can come only from the second manager's catch-up.
  RecordSteps(*config);
  later.StartTrackBot("RaceBot1", kSara, config, BotManager::kNeverEnds);
  // The clock does not move during the call, so the three entries share one time and only their
  // indices show the order.
  EXPECT_EQ(steps, (std::vector<Step>{{0, reopened}, {1, reopened}, {2, reopened}}));
  auto score = later.GetBotScoreRecord("RaceBot1");
  EXPECT_EQ(score->ScoreState, 3);
  EXPECT_EQ(score->Score, 111);
  EXPECT_EQ(score->lastChangeTime, std::to_string(reopened));
  EXPECT_EQ(later.GetBotProfileData("RaceBot1"), kAli) << "a known id keeps its stored identity";
  EXPECT_FALSE(timers().HasTimer("RaceBot1"));
}

// The base of the next cycle differs between one catch-up call and a later launch. At 12:30 the
// first step is applied, and the second, due at 11:00 + 2 h = 13:00 in that chain, is still ahead.
// The record then stores 12:30 as its last change, so the next launch reckons 12:30 + 2 h = 14:30.
TEST_F(BotManagerTest, AResumedBotMeasuresItsNextCycleFromWhenItsLastStepWasApplied) {
  constexpr int64_t kMinute = foundation::TimeSpan::TicksPerMinute;
  auto config = Config({Cycle(1, {{1, 1}}), Cycle(2, {{1, 1}})});
  bots->StartTrackBot("DuelBot", kAli, config, BotManager::kNeverEnds);
  Relaunch(kTen + 2 * kHour + 30 * kMinute);
  // A temporary manager is enough: what it applied must reach the next one through the stored
  // text. The profile may be nullopt, as the id is already known.
  BotManager(random).StartTrackBot("DuelBot", std::nullopt, config, BotManager::kNeverEnds);
  // The first step is applied at 12:30; its due time (11:00) only counts within the catch-up chain.
  Relaunch(kTen + 4 * kHour);
  BotManager later(random);
  later.StartTrackBot("DuelBot", std::nullopt, config, BotManager::kNeverEnds);
  // At 14:00 the second step would already have been applied if it were still counted from 11:00.
  EXPECT_EQ(later.GetBotScoreRecord("DuelBot")->ScoreState, 1);
  EXPECT_EQ(timers().GetTimerFinishTime("DuelBot"), kTen + 4 * kHour + 30 * kMinute);
}

// With a fixed start, the first cycle counts from StartDateTime and not from the call. Starting
// four days back, the 24-hour cycles were due three and two days ago, which gives 5 + 7 = 12, and
// the 30-day cycle is still running.
TEST_F(BotManagerTest, ABotThatStartsAtAMomentDaysBackCatchesUpInsideStartTrackBot) {
  auto config = Config({Cycle(24, {{5, 1}}), Cycle(24, {{7, 1}}), Cycle(24 * 30, {{1000, 1}})});
  // Turns the start over to StartDateTime; an auto-start bot begins at the moment of the call.
  config->isAutoStartBot = false;
  config->StartDateTime = foundation::DateTimeWrapper(2026, 2, 25, 10, 0, 0);  // four days back
  RecordSteps(*config);
  bots->StartTrackBot("DuelBot", kAli, config, BotManager::kNeverEnds);
  EXPECT_EQ(steps, (std::vector<Step>{{0, kTen}, {1, kTen}}));
  auto score = bots->GetBotScoreRecord("DuelBot");
  EXPECT_EQ(score->Score, 12);
  EXPECT_EQ(score->ScoreState, 2);
  // The third cycle counts from when the second was due (2026-02-27 10:00).
  EXPECT_EQ(timers().GetTimerFinishTime("DuelBot"), kTen - 2 * kDay + 30 * kDay);
  const auto stored =
      foundation::JsonSerializationUtility::Deserialize<live_ops::BotRecordDataRepo>(Stored());
  // The record keeps the configured start, not the time at which the bot was first tracked.
  EXPECT_EQ(stored->RecordDataModels.at(0).StartTime, std::to_string(kTen - 4 * kDay));
}

// The first cycle brings the score to 10 in every row, and the second is the one under test: 4
// replaces it, 10 + 4 = 14 adds to it, and a cycle without entries leaves 10. The step is still
// counted in the empty rows, so ScoreState reaches 2 throughout.
TEST_F(BotManagerTest, AReplacingCycleSetsTheScoreAnAdditiveOneAddsAndAnEmptyOneKeepsIt) {
  struct Row {
    const char* name;
    bool replacing;
    std::vector<live_ops::CyclePossibilityData> entries;
    int expected;
  };
  const std::vector<Row> rows = {
      {"replacing", true, {{4, 1}}, 4},
      {"additive", false, {{4, 1}}, 14},
      {"empty replacing", true, {}, 10},
      {"empty additive", false, {}, 10},
  };
  for (const Row& row : rows) {
    Relaunch(kTen);
    // The rows reuse one id, so the record of the row before has to go, or the bot would be
    // resumed instead of started.
    engine::World::Current().prefs().DeleteAll();
    BotManager manager(random);
    manager.StartTrackBot("Bot", kAli, Config({Cycle(1, {{10, 1}}), Cycle(1, row.entries, row.replacing)}),
                          BotManager::kNeverEnds);
    Tick(2 * 3600);
    EXPECT_EQ(manager.GetBotScoreRecord("Bot")->Score, row.expected) << row.name;
    EXPECT_EQ(manager.GetBotScoreRecord("Bot")->ScoreState, 2) << row.name;
  }
}

// Weights 1 and 3 become 25 and 75, with running sums of 25 and 100. The pick is the first entry
// whose running sum is at least the draw: 25 still gives score 5, while 25.01 gives 10.
TEST_F(BotManagerTest, WeightsAreScaledToAHundredAndTheDrawPicksTheFirstEntryItReaches) {
  struct Row {
    std::vector<live_ops::CyclePossibilityData> entries;
    float draw;
    int expected;
  };
  // With zero weights the running sum stays 0, so a draw of 0 picks the first entry and any larger
  // draw reaches none and falls back to the last. A single entry is scaled to 100, so it is picked
  // at 55 too.
  const std::vector<Row> rows = {
      {{{5, 1}, {10, 3}}, 25.f, 5}, {{{5, 1}, {10, 3}}, 25.01f, 10},
      {{{5, 1}, {10, 3}}, 0.f, 5},  {{{5, 1}, {10, 3}}, 100.f, 10},
      {{{7, 0}, {9, 0}}, 0.f, 7},   {{{7, 0}, {9, 0}}, 0.01f, 9},
      {{{7, 0}, {9, 0}}, 100.f, 9}, {{{3, 2}}, 55.f, 3},
  };
  for (const Row& row : rows) {
    CycleData cycle = Cycle(1, row.entries);
    random->floats = {row.draw};
    EXPECT_EQ(cycle.PickScore(*random), row.expected) << row.entries[0].Score << " at " << row.draw;
  }
  CycleData cycle = Cycle(1, {{5, 1}, {10, 3}});
  cycle.NormalizePossibilities();
  // The second call must change nothing, since weights already scaled to a hundred may be scaled
  // again.
  cycle.NormalizePossibilities();
  EXPECT_FLOAT_EQ(cycle.CyclePossibilitiesData[0].Possibility, 25);
  EXPECT_FLOAT_EQ(cycle.CyclePossibilitiesData[1].Possibility, 75);
  // A total of zero cannot be scaled, so the weights have to stay 0 and not become NaN.
  CycleData zeros = Cycle(1, {{7, 0}, {9, 0}});
  zeros.NormalizePossibilities();
  EXPECT_EQ(zeros.CyclePossibilitiesData[1].Possibility, 0);
}

// Starting an id that is already running neither replaces its profile nor restarts its cycle: an
// hour into a two-hour cycle, the finish time is still two hours after the first start.
TEST_F(BotManagerTest, ASecondStartForARunningBotKeepsItsIdentityAndItsOneTimer) {
  auto config = Config({Cycle(2, {{1, 1}}), Cycle(1, {{1, 1}})});
  bots->StartTrackBot("RaceBot2", kAli, config, BotManager::kNeverEnds);
  Tick(3600);
  bots->StartTrackBot("RaceBot2", kSara, config, BotManager::kNeverEnds);
  EXPECT_EQ(bots->GetBotProfileData("RaceBot2"), kAli);
  EXPECT_EQ(timers().GetTimerFinishTime("RaceBot2"), kTen + 2 * kHour) << "still the first timer";
  Tick(3600);
  EXPECT_EQ(bots->GetBotScoreRecord("RaceBot2")->ScoreState, 1) << "one step, not one a timer";
}

// RemoveBot takes away both record and timer, RemoveBotData only the record. The timer left for
// RaceBot2 fires an hour later and finds no record, so it must neither fail nor write the bot
// back.
TEST_F(BotManagerTest, RemovingABotDropsItsRecordAndTimerAndStoresTheTable) {
  auto config = Config({Cycle(1, {{1, 1}})});
  bots->StartTrackBot("RaceBot1", kAli, config, BotManager::kNeverEnds);
  bots->StartTrackBot("RaceBot2", kSara, config, BotManager::kNeverEnds);
  // Holds the record past its removal, so that a step applied to it afterwards could still be
  // seen.
  auto kept = bots->GetBotScoreRecord("RaceBot1");
  bots->RemoveBot("RaceBot1");
  bots->RemoveBotData("RaceBot2");
  EXPECT_EQ(bots->GetBotScoreRecord("RaceBot1"), nullptr);
  EXPECT_EQ(bots->GetBotProfileData("RaceBot1"), std::nullopt);
  EXPECT_FALSE(timers().HasTimer("RaceBot1"));
  EXPECT_TRUE(timers().HasTimer("RaceBot2")) << "RemoveBotData leaves the timer";
  EXPECT_EQ(Stored(), R"({"RecordDataModels":[]})");
  Tick(3600);
  EXPECT_EQ(kept->ScoreState, 0) << "a removed bot's timer steps nothing";
  EXPECT_EQ(Stored(), R"({"RecordDataModels":[]})");

  // Clears the key first, so the empty table found afterwards can only have been written by
  // RemoveBot.
  engine::World::Current().prefs().DeleteAll();
  BotManager fresh(random);
  fresh.RemoveBot("Nobody");
  EXPECT_EQ(Stored(), R"({"RecordDataModels":[]})") << "an unknown id still stores the table";
}

// Pins the stored text exactly: field order, times as strings, and null for a missing profile.
// Players' stores hold this form, so a change to it affects saves already written.
TEST_F(BotManagerTest, TheStoredTextKeepsItsFormAndALaunchDropsRecordsWhoseEndHasPassed) {
  const std::string kept =
      R"({"Id":"RaceBot1","ProfileData":{"Nickname":"یلع","AvatarKey":"Avatar-01","AvatarFrameKey":"Frame-01"},)"
      R"("StartTime":"639079812000000000","EndTime":"999999999999999999",)"
      R"("ScoreRecord":{"Score":12,"ScoreState":2,"lastChangeTime":"639079884000000000"}})";
  const std::string unnamed =
      R"({"Id":"DuelBot","ProfileData":null,"StartTime":"639079812000000000","EndTime":"999999999999999999",)"
      R"("ScoreRecord":{"Score":0,"ScoreState":0,"lastChangeTime":"639079812000000000"}})";
  // The end is compared strictly: a record that ended one tick before now is dropped, while one
  // that ends exactly now is kept.
  const std::string ended = R"({"Id":"OldBot","ProfileData":null,"StartTime":"1","EndTime":")" +
                            std::to_string(kTen - 1) +
                            R"(","ScoreRecord":{"Score":3,"ScoreState":1,"lastChangeTime":"1"}})";
  const std::string endsNow = R"({"Id":"NowBot","ProfileData":null,"StartTime":"1","EndTime":")" +
                              std::to_string(kTen) +
                              R"(","ScoreRecord":{"Score":3,"ScoreState":1,"lastChangeTime":"1"}})";
  // The manager was constructed before this text was saved, so it has to read the store at first
  // use and not in its constructor.
  foundation::PrefManager::SaveString(
      "BotSavedRepo", R"({"RecordDataModels":[)" + kept + "," + ended + "," + unnamed + "," + endsNow + "]}");
  EXPECT_EQ(bots->GetBotProfileData("DuelBot"), std::nullopt);
  // The first query has already written the pruned table back, with the remaining records in their
  // old order.
  EXPECT_EQ(Stored(), R"({"RecordDataModels":[)" + kept + "," + unnamed + "," + endsNow + "]}");
  EXPECT_EQ(bots->GetBotScoreRecord("OldBot"), nullptr);
  EXPECT_EQ(bots->GetBotScoreRecord("RaceBot1")->Score, 12);
}

// Covers an absent key, text that is not JSON, and valid JSON whose EndTime is not a number. Each
// must leave a manager that works, shown by starting a bot on it.
TEST_F(BotManagerTest, NoStoredTextOrOneThatCannotBeReadStartsEmpty) {
  for (const std::string text : {"", "{not json", R"({"RecordDataModels":[{"Id":"X","EndTime":"soon"}]})"}) {
    Relaunch(kTen);
    engine::World::Current().prefs().DeleteAll();
    if (!text.empty()) foundation::PrefManager::SaveString("BotSavedRepo", text);
    BotManager manager(random);
    EXPECT_EQ(manager.GetBotScoreRecord("X"), nullptr) << text;
    manager.StartTrackBot("RaceBot1", kAli, Config({Cycle(1, {{1, 1}})}), BotManager::kNeverEnds);
    EXPECT_EQ(manager.GetBotProfileData("RaceBot1"), kAli) << text;
  }
  // Loading alone must not create the key; only a change to the table writes it.
  engine::World::Current().prefs().DeleteAll();
  BotManager empty(random);
  empty.Init();
  EXPECT_FALSE(engine::World::Current().prefs().HasKey("BotSavedRepo")) << "nothing is written";
}

// The callback is tied to the popup's life, but the bot is not: the second step raises the score
// state and leaves `calls` at 1.
TEST_F(BotManagerTest, AStepAfterTheOwnerOfOnProgressedWasDestroyedCallsNothing) {
  auto config = Config({Cycle(1, {{1, 1}}), Cycle(1, {{1, 1}})});
  int calls = 0;
  engine::GameObject* popup = engine::Instantiate([](engine::GameObject&) {}, nullptr, "RacePopup");
  for (CycleData& cycle : config->cycleDatas) cycle.OnProgressed.Bind(popup, [&calls] { ++calls; });
  bots->StartTrackBot("RaceBot1", kAli, config, BotManager::kNeverEnds);
  Tick(3600);
  EXPECT_EQ(calls, 1);
  engine::Destroy(popup);
  // Lets a frame pass so that the destruction takes effect before the next step is due.
  h.Step();
  Tick(3600);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bots->GetBotScoreRecord("RaceBot1")->ScoreState, 2) << "the bot still steps";
}

// A log-out erases the store and a cloud restore replaces it; either restarts the services but
// keeps this manager, which must read the store again rather than write its old bots back.
TEST_F(BotManagerTest, ARestartReadsTheStoreAgainAndNeverWritesOldBotsBack) {
  auto config = Config({Cycle(1, {{5, 1}}), Cycle(1, {{5, 1}})});
  // The container's own manager is needed here, since it is the one a restart has to tell about.
  // It does not draw from the scripted random, but with one entry a cycle any draw gives 5.
  BotManager& shared = *MainContainer::BotManager();
  shared.StartTrackBot("RaceBot1", kAli, config, BotManager::kNeverEnds);
  Tick(3600);
  ASSERT_EQ(shared.GetBotScoreRecord("RaceBot1")->Score, 5);

  engine::World::Current().prefs().DeleteAll();  // the log-out
  MainContainer::Reset();
  ASSERT_EQ(MainContainer::BotManager().get(), &shared) << "the restart keeps the manager";
  StartServices();
  // Starting another bot makes the manager save, which is when a table kept in memory would bring
  // RaceBot1 back.
  shared.StartTrackBot("RaceBot2", kSara, config, BotManager::kNeverEnds);
  EXPECT_EQ(Stored().find("RaceBot1"), std::string::npos) << Stored();
  shared.StartTrackBot("RaceBot1", kSara, config, BotManager::kNeverEnds);
  EXPECT_EQ(shared.GetBotProfileData("RaceBot1"), kSara) << "a new bot, not the old one resumed";
  EXPECT_EQ(shared.GetBotScoreRecord("RaceBot1")->Score, 0);

  // The cloud restore: the restored text is what counts.
  const std::string restored =
      R"({"RecordDataModels":[{"Id":"DuelBot","ProfileData":null,"StartTime":"1","EndTime":"999999999999999999",)"
      R"("ScoreRecord":{"Score":40,"ScoreState":1,"lastChangeTime":"1"}}]})";
  foundation::PrefManager::SaveString("BotSavedRepo", restored);
  MainContainer::Reset();
  StartServices();
  // This first read after the restart must come from the restored text, though the manager held
  // RaceBot1 and RaceBot2 a moment ago.
  EXPECT_EQ(shared.GetBotScoreRecord("DuelBot")->Score, 40);
  EXPECT_EQ(shared.GetBotScoreRecord("RaceBot1"), nullptr);
  EXPECT_EQ(Stored(), restored);
}

}  // namespace
