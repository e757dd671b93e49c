// The Yalda leaderboard tab: its rows from the event's board, the player's own row below them, and the
// local start and end of the event that the tab makes when it is created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/live_ops/yalda_templates.h"
#include "foundation/clock/time_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/date_time.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/random_generation_utils.h"
#include "foundation/utils/rtl_utils.h"
#include "home/main_menu/main_menu_scroll_observer.h"
#include "home/services/home_services.h"
#include "live_ops/leaderboard/leader_board_score_row.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_leaderboard_controller.h"
#include "live_ops/yalda/yalda_leaderboard_tab.h"
#include "live_ops/yalda/yalda_remote_data_model.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "online/services/online_services.h"
#include "platform/engine/scene.h"
#include "tests/leaderboard/leaderboard_fixture.h"

using namespace leaderboardtest;
using foundation::PrefManager;
using live_ops::LeaderBoardScoreRow;
using live_ops::YaldaEventContainer;
using live_ops::YaldaLeaderboardTab;
using live_ops::YaldaTokenGenerator;
using online::LeaderboardScoreModel;

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
// A tick is 100 nanoseconds, so one day is 86,400 times 10,000,000, or 864,000,000,000 ticks.
// Adding it to a reading moves the clock to the same time on the next UTC day.
constexpr int64_t kDay = 86'400 * kTicksPerSecond;

// Expected numbers go through the game's own digit conversion, because the rows are compared as
// displayed text in Persian digits.
std::string Persian(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}
// The score given here goes into the metadata alone and is independent of the record's score, so a
// test can make the two disagree, as 1 against 90 below.
std::string Metadata(const std::string& publicId, int score, const std::string& name) {
  return foundation::JsonSerializationUtility::Serialize(
      LeaderboardScoreModel{publicId, score, name, "Avatar-02", "Frame-02"});
}
// Turns Unix seconds into ticks counted from 0001-01-01: 1,700,000,000 seconds become
// 638,355,968,000,000,000 ticks.
int64_t Ticks(int64_t unixSeconds) {
  return foundation::DateTime::UnixEpochTicks + unixSeconds * kTicksPerSecond;
}

class YaldaLeaderboardTest : public ServerTest {
 protected:
  YaldaLeaderboardTest() {
    _harness.world().scenes().Register("YaldaTest", 9, [](engine::Scene&) {});
    _harness.world().scenes().LoadScene("YaldaTest");
    _harness.Step();
    content::RegisterYaldaTemplates(_harness.world().assets());
    home::HomeServices::Storage().mainMenuScrollObserver = std::make_shared<home::MainMenuScrollObserver>();
    // The container's storage is static and outlives a test, so it is reset here as well as in the
    // destructor; state from an earlier tab would otherwise reach this one.
    YaldaEventContainer::Reset();
    // This avatar differs from the Avatar-02 that Metadata writes for other players, so a row
    // showing the wrong player's picture can be told apart.
    Data().SetPlayerAvatarKey("Avatar-03");
    Data().SetPlayerAvatarFrameKey("Frame-01");
    Data().SetPlayerName("سارا");
  }
  // Puts back the global state the fixture replaced. The clock matters most: the one SetNow
  // installs captures this fixture, and a call after its destruction would read a dead object.
  ~YaldaLeaderboardTest() override {
    live_ops::YaldaOnlineClock() = _savedClock;
    YaldaEventContainer::Reset();
    online::OnlineServices::Storage().nakamaManager.reset();
    home::HomeServices::Storage().mainMenuScrollObserver.reset();
  }

  // The order counts: the server runs before the manager is asked for, and the board is created
  // before a test writes records to it. Tests call this first, since OpenTab compares against the
  // baseline taken at the end.
  void Start() {
    StartServer();
    Manager();
    online::OnlineServices::Storage().nakamaManager = _manager;
    Await(Manager().LeaderboardManager->CreateLeaderboard(Config()));
    // The count-down runs on the server clock, which keeps a task of its own once known.
    Await(foundation::FoundationServices::TimeManager()->GetOnlineEpochTime());
    // Taken last, so that the server clock's lasting task is part of the baseline. Measured before
    // that task began, the count could stay one above the baseline and OpenTab's default wait
    // would run out.
    _baseline = _harness.world().tasks().RunningCount();
  }
  live_ops::YaldaLeaderboardConfig Config() {
    // Returned by value, so a test may change medals or the row count without altering the loaded
    // asset.
    return *_harness.world().assets().Load<live_ops::YaldaLeaderboardConfig>("YaldaLeaderboardConfig");
  }
  // Five medals, so that rank three has one of its own and rank six none.
  live_ops::YaldaLeaderboardConfig FiveMedals() {
    live_ops::YaldaLeaderboardConfig config = Config();
    // A medal is found at rank minus one: rank 3 takes index 2, LeaderboardMedal-3, rank 5 takes
    // index 4, Avatar-04, and rank 6 would need index 5, past the end.
    config.globalLeaderboardScoreUiModel.rankingMedalBackgroundKey = {
        "LeaderboardMedal-1", "LeaderboardMedal-2", "LeaderboardMedal-3", "Avatar-01", "Avatar-04"};
    return config;
  }
  // The end goes in as Unix seconds, while SetNow takes ticks; a test that uses one value for both
  // has to pass it through Ticks for the clock.
  void WriteState(int64_t endUnixSeconds) {
    _server->WriteSystemObject(
        Config().collectionName, Config().storageKey,
        R"({"EndTime": )" + std::to_string(endUnixSeconds) + R"(, "ShouldIconActive": true})");
  }
  void SetNow(int64_t ticks) {
    _now = ticks;
    // The clock reads the fixture's field when it is asked, not a value fixed at installation.
    // Until a test calls SetNow, the clock saved at construction stays in force.
    live_ops::YaldaOnlineClock() = [this]() -> engine::Task<int64_t> { co_return _now; };
  }
  // Writes under the other player's own session, so each device id gets a separate record. The
  // score and the metadata are sent as given, even when they contradict each other or the metadata
  // names nobody.
  void WriteOther(const std::string& deviceId, int score, const std::string& metadata) {
    OtherPlayer other = LogInOtherPlayer(deviceId);
    platform::nakama::ApiWriteRecord record;
    record.score = score;
    record.metadata = metadata;
    // Set makes this score replace an earlier one, whichever operator the board itself was created
    // with.
    record.op = platform::nakama::ApiOperator::Set;
    Await(other.client->WriteLeaderboardRecord(other.session, Config().leaderboardId, record));
  }
  // The currency changes on the device in either case, but the record goes through the controller,
  // which leaves it unwritten once the event has ended. The two can therefore drift apart.
  void WriteMine(int score) {
    Data().SetYaldaCurrency(score);
    Await(live_ops::YaldaLeaderboardController().UpdatePlayerDataInLeaderboard(Config()));
  }
  // Runs until the tab's own tasks (the state read, the count-down's registration) have run out, or
  // until `done` when the count-down waits for a timer that is never registered.
  YaldaLeaderboardTab* OpenTab(std::function<bool()> done = nullptr) {
    // Each call builds a new root and a new tab, so calling it again stands for opening the
    // leaderboard anew while the container and the saved preferences carry over.
    engine::GameObject* root = engine::Instantiate([](engine::GameObject&) {}, nullptr, "YaldaLeaderboard");
    YaldaLeaderboardTab* tab = content::BuildYaldaLeaderboardTab(root);
    if (!done) done = [&] { return _harness.world().tasks().RunningCount() <= _baseline; };
    // A wait that runs out is reported with EXPECT, as ASSERT needs a function returning void; the
    // tab is handed back even then.
    EXPECT_TRUE(nettest::RunUntil(_harness, done, 5));
    return tab;
  }
  // The listing is requested from the container's shared controller, not from a tab, so the tests
  // open the tab first. The config passed here decides the medals and how many records are listed.
  void List(const live_ops::YaldaLeaderboardConfig& config) {
    Await(YaldaEventContainer::Storage().LeaderboardController->GetLeaderboardData(config));
  }
  std::vector<LeaderBoardScoreRow*> Rows(YaldaLeaderboardTab* tab) {
    std::vector<LeaderBoardScoreRow*> rows;
    // References whose object is gone are left out, so an index in the result equals the listed
    // position only while all the rows are alive.
    for (const auto& ref : tab->Rows())
      if (engine::GameObject* go = ref.Get()) rows.push_back(go->GetComponent<LeaderBoardScoreRow>());
    return rows;
  }
  static LeaderBoardScoreRow* Own(YaldaLeaderboardTab* tab) {
    // Null when the tab has no own row, so a test must check it before reading the row's fields.
    return tab->MyRow() ? tab->MyRow()->GetComponent<LeaderBoardScoreRow>() : nullptr;
  }
  // The medal a row shows, by its picture; "" for none.
  static std::string Medal(LeaderBoardScoreRow* row) {
    // A picture counts only if the cover exists, its object is active and a sprite is set. A
    // hidden cover that still holds an old medal reads as none.
    engine::Image* cover = row->rankCoverImage.Get();
    return cover && cover->gameObject().activeSelf() && cover->sprite ? cover->sprite->key : "";
  }
  static bool Highlighted(LeaderBoardScoreRow* row) {
    // FFF6E4 is the background of an ordinary row; a row in a different colour counts as
    // highlighted.
    return row->backgroundImage->color != engine::Color::Hex(0xFFF6E4);
  }
  // Reads the saved preference, not the tab, so it shows what a later tab would find. The
  // defaults, false here and 0 for the date, stand for an event that was not started.
  bool Started() { return PrefManager::LoadBool(YaldaTokenGenerator::IsYaldaEventStartedToken, false); }
  int64_t StartDate() { return PrefManager::LoadLong(YaldaTokenGenerator::StartDateToken(), 0); }
  bool CountDownRegistered() {
    return foundation::FoundationServices::TimerManager()->HasOnlineTimer(Config().timerKey);
  }

  foundation::DataManager& Data() { return *foundation::MainContainer::DataManager(); }
  const std::string _me = foundation::PublicId::Of(kUniqueId);
  int64_t _now = 0;
  size_t _baseline = 0;
  // Initialised before the constructor's body runs, so it holds the clock as it was before a test
  // could replace it.
  std::function<engine::Task<int64_t>()> _savedClock = live_ops::YaldaOnlineClock();
};

TEST_F(YaldaLeaderboardTest, RecordsWithoutAPlayerAreSkippedAndTheOwnRecordListedThirdSharesItsMedal) {
  Start();
  // The records score 90, 80, 70 and 60, and the one at 80 has no player in its metadata. Ranks
  // are numbered after it is skipped, so the player's 60, fourth on the server, is listed third.
  WriteOther("yalda-device-1", 90, Metadata(foundation::PublicId::Of("yalda-device-1"), 1, "نیما"));
  WriteOther("yalda-device-2", 80, "{}");
  WriteOther("yalda-device-3", 70, Metadata(foundation::PublicId::Of("yalda-device-3"), 70, ""));
  WriteMine(60);
  YaldaLeaderboardTab* tab = OpenTab();
  List(FiveMedals());

  const std::vector<LeaderBoardScoreRow*> rows = Rows(tab);
  ASSERT_EQ(rows.size(), 3u) << "four records, one without a player";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i]->rank->text, Persian(i + 1));
  EXPECT_EQ(rows[0]->score->text, Persian(90)) << "the server's score, not the metadata's";
  // An empty name is replaced by the word for player and a five-digit number derived from the
  // public id. The number is deterministic, so the test can compute the same text, including the
  // right-to-left fix.
  EXPECT_EQ(
      rows[1]->playerName->text,
      foundation::RtlUtils::FixRtlPersianText(
          "بازیکن " + std::to_string(foundation::RandomGenerationUtils::GenerateDeterministicFiveDigitNumber(
                          foundation::PublicId::Of("yalda-device-3")))));
  EXPECT_FALSE(Highlighted(rows[0]) || Highlighted(rows[1]));
  EXPECT_TRUE(Highlighted(rows[2]));
  EXPECT_EQ(Medal(rows[2]), "LeaderboardMedal-3") << "medal index 2";
  EXPECT_EQ(tab->MyRank(), 3);

  // The own row is a separate object under its own holder, not the third listed row moved there,
  // so its rank, medal and highlight are checked again.
  LeaderBoardScoreRow* own = Own(tab);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(tab->MyRow()->parent(), tab->myUserHolder.Get());
  EXPECT_EQ(own->rank->text, Persian(3));
  EXPECT_EQ(Medal(own), "LeaderboardMedal-3");
  EXPECT_EQ(own->score->text, Persian(60));
  EXPECT_TRUE(Highlighted(own));
  EXPECT_EQ(own->avatar->sprite->key, "Avatar-03");
}

TEST_F(YaldaLeaderboardTest, AnOwnRecordNotListedOrListedBeyondTheMedalsShowsNoMedal) {
  Start();
  // The others score 99 down to 95, so the player's 10 comes sixth.
  for (int i = 1; i <= 5; ++i) {
    const std::string device = "yalda-device-" + std::to_string(i);
    WriteOther(device, 100 - i, Metadata(foundation::PublicId::Of(device), 100 - i, "بازیکن"));
  }
  WriteMine(10);
  live_ops::YaldaLeaderboardConfig five = FiveMedals();

  // Listed sixth, past the five medals.
  YaldaLeaderboardTab* tab = OpenTab();
  List(five);
  ASSERT_EQ(Rows(tab).size(), 6u);
  EXPECT_EQ(Medal(Rows(tab)[5]), "");
  EXPECT_EQ(Medal(Rows(tab)[4]), "Avatar-04");
  EXPECT_EQ(Own(tab)->rank->text, Persian(6));
  EXPECT_EQ(Medal(Own(tab)), "");

  // The list stops before the player: the more-than-100 rank.
  five.leaderboardCount = 5;
  tab = OpenTab();
  List(five);
  ASSERT_EQ(Rows(tab).size(), 5u);
  // The player's record is sixth on the server but outside the five fetched, so no rank is known.
  // The -1 must lead to the fixed label and must not be used to pick a medal.
  EXPECT_EQ(tab->MyRank(), -1);
  EXPECT_EQ(Own(tab)->rank->text, "+۱۰۰");
  EXPECT_EQ(Medal(Own(tab)), "");
}

// Once the event has ended the record stays as it was; the own row shows what the device holds.
TEST_F(YaldaLeaderboardTest, AfterTheEndTheOwnRowsLocalCurrencyMayLeadTheListedRecord) {
  Start();
  // The end lies an hour ahead by the system clock, while the test's clock steps from one second
  // before it to one second after.
  const int64_t end = gatewaytest::SystemNow() + 3600;
  WriteState(end);
  SetNow(Ticks(end) - kTicksPerSecond);
  WriteMine(40);
  SetNow(Ticks(end) + kTicksPerSecond);
  // Refused as a record, since the end has passed, but the currency is already 55 on the device;
  // the listed row keeps 40.
  WriteMine(55);
  YaldaLeaderboardTab* tab = OpenTab();
  List(Config());
  ASSERT_EQ(Rows(tab).size(), 1u);
  EXPECT_EQ(Rows(tab)[0]->score->text, Persian(40));
  EXPECT_EQ(Own(tab)->score->text, Persian(55));
}

TEST_F(YaldaLeaderboardTest, TheFirstTabWithAnEndTimeStartsTheEventAndTheNextDaysFirstTabStopsIt) {
  Start();
  // Three days ahead, so the reading one day later is still before the end and the stop checked
  // below comes from the changed date alone.
  const int64_t end = gatewaytest::SystemNow() + 3 * 86'400;
  WriteState(end);
  const int64_t today = Ticks(gatewaytest::SystemNow());
  SetNow(today);
  int started = 0;
  YaldaEventContainer::Storage().OnEventStarted = [&] { ++started; };

  OpenTab();
  EXPECT_TRUE(Started());
  EXPECT_EQ(StartDate(), today);
  EXPECT_EQ(started, 1);
  ASSERT_TRUE(nettest::RunUntil(
      _harness, [&] { return CountDownRegistered(); }, 10));
  // The timer finishes at the state's end converted to ticks, independent of when the tab was
  // opened.
  EXPECT_EQ(foundation::FoundationServices::TimerManager()->GetOnlineTimerFinishTime(Config().timerKey),
            Ticks(end));

  // The same day: already started, nothing new.
  OpenTab();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(StartDate(), today);

  // The next UTC day: the first tab finds yesterday's date and stops the event, the next starts it anew.
  SetNow(today + kDay);
  OpenTab();
  EXPECT_FALSE(Started());
  EXPECT_EQ(started, 1);
  // The clock has not moved since the previous tab, but the started flag is now cleared, so this
  // tab starts the event, saves the new date and raises the callback a second time.
  OpenTab();
  EXPECT_TRUE(Started());
  EXPECT_EQ(StartDate(), today + kDay);
  EXPECT_EQ(started, 2);
}

TEST_F(YaldaLeaderboardTest, AnEndAlreadyPassedStopsTheEventAndNoEndTimeChangesNothing) {
  Start();
  // No event state: nothing starts and no count-down is registered.
  SetNow(Ticks(gatewaytest::SystemNow()));
  OpenTab();
  EXPECT_FALSE(Started());
  // Zero is the default passed to the read, which shows that no start date was saved.
  EXPECT_EQ(StartDate(), 0);
  EXPECT_FALSE(CountDownRegistered());

  PrefManager::SaveBool(YaldaTokenGenerator::IsYaldaEventStartedToken, true);
  // The saved date is the clock's current reading, so a change of day cannot be what stops the
  // event in the steps that follow.
  PrefManager::SaveLong(YaldaTokenGenerator::StartDateToken(), _now);
  OpenTab();
  EXPECT_TRUE(Started()) << "without an end time the flag stays as it was";

  const int64_t end = gatewaytest::SystemNow() - 60;
  WriteState(end);
  // The flag was true a moment ago, so this wait succeeding is itself the check that a passed end
  // stops the event.
  OpenTab([&] { return !Started(); });
  EXPECT_FALSE(CountDownRegistered());
}

}  // namespace
