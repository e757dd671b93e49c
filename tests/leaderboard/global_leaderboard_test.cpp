/*
 * Runs the leaderboard page inside an engine harness and checks what it lists, writes and shows,
 * mostly against a local devserver. The fixture fills the service storages the page reads, and
 * StartBoardServer adds a server with an empty board. A test then sets the player's score and
 * name, calls OpenPage, and waits with Listed until the page's background tasks have ended before
 * it looks at the rows. Other players' records come from WriteOther, which logs in under a
 * different device id. The service storages and the device clock outlive a single test, so the
 * fixture's destructor clears what was set.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "content/home/profile_templates.h"
#include "content/live_ops/leaderboard_templates.h"
#include "foundation/clock/time_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/utils/date_time.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/random_generation_utils.h"
#include "foundation/utils/rtl_utils.h"
#include "home/main_menu/main_menu_scroll_observer.h"
#include "home/profile/profile_popup.h"
#include "home/services/home_services.h"
#include "live_ops/leaderboard/global_leaderboard_controller.h"
#include "live_ops/leaderboard/global_leaderboard_tab.h"
#include "live_ops/leaderboard/leader_board_score_row.h"
#include "live_ops/leaderboard/leaderboard_controller.h"
#include "live_ops/leaderboard/leaderboard_gift.h"
#include "live_ops/leaderboard/leaderboard_gift_box.h"
#include "live_ops/leaderboard/leaderboard_handler.h"
#include "live_ops/leaderboard/leaderboard_manager.h"
#include "live_ops/leaderboard/leaderboard_services.h"
#include "online/leaderboard/leaderboard_score_model.h"
#include "online/services/online_services.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/input_field.h"
#include "tests/leaderboard/leaderboard_fixture.h"

using namespace leaderboardtest;
using engine::LogLevel;
using live_ops::GlobalLeaderboardTab;
using live_ops::LeaderBoardScoreRow;
using live_ops::LeaderboardServices;
using online::LeaderboardScoreModel;

namespace {

constexpr const char* kBoard = "global_all_time";  // the shipped configuration's board
// The lowest player score that takes part: 4 is accepted, 3 leaves the tab locked. It has to agree
// with the configuration the page loads.
constexpr int kMinLevel = 4;
constexpr const char* kRow = "GlobalPlayerScore";

std::string Persian(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}
// Rows hold the name after right-to-left shaping, so an expected name goes through the same
// function; comparing with the plain string would not match.
std::string Shown(const std::string& name) {
  return foundation::RtlUtils::FixRtlPersianText(name);
}
// The fields are filled by position: public id, score, name, avatar, frame. The score here is only
// the copy inside the metadata; the one the server ranks by is passed to WriteOther separately, so
// the two must be kept equal by the caller.
std::string Metadata(const std::string& publicId, int score, const std::string& name,
                     const std::string& avatar = "Avatar-02", const std::string& frame = "Frame-02") {
  return foundation::JsonSerializationUtility::Serialize(
      LeaderboardScoreModel{publicId, score, name, avatar, frame});
}

class GlobalLeaderboardTest : public ServerTest {
 protected:
  GlobalLeaderboardTest() {
    // An active scene has to exist before a page is instantiated, so an empty one is registered,
    // loaded and stepped first.
    _harness.world().scenes().Register("LeaderboardTest", 9, [](engine::Scene&) {});
    _harness.world().scenes().LoadScene("LeaderboardTest");
    _harness.Step();
    content::RegisterLeaderboardTemplates(_harness.world().assets());
    // Gift tooltips close when this observer is notified, which the tooltip test does directly,
    // without a real scroll.
    home::HomeServices::Storage().mainMenuScrollObserver = std::make_shared<home::MainMenuScrollObserver>();
    LeaderboardServices::Storage().leaderboardController =
        std::make_shared<live_ops::LeaderboardController>();
    LeaderboardServices::Storage().leaderboardManager = std::make_shared<live_ops::LeaderboardManager>();
    Data().SetPlayerAvatarKey("Avatar-03");
    Data().SetPlayerAvatarFrameKey("Frame-01");
  }
  // Both the clock and the storages are static. A clock lambda or a tab reference left behind
  // would reach into the next test.
  ~GlobalLeaderboardTest() override {
    foundation::TimeManager::SetDeviceClock(nullptr);
    LeaderboardServices::Storage() = {};
    home::HomeServices::Storage().mainMenuScrollObserver.reset();
  }

  // The board exists, so other players can write to it first; the player's seed has no metadata.
  void StartBoardServer() {
    // The order matters. The manager is made once the server is up, and the board is created
    // before anyone writes to it. Clearing the requests keeps this setup out of later request
    // counts, and the baseline is read last, before a page exists, so that the page's own tasks
    // show up as a surplus over it.
    StartServer();
    online::OnlineServices::Storage().nakamaManager = MakeManager();
    Await(Manager().LeaderboardManager->CreateLeaderboard(Config()));
    _server->ClearRequests();
    _baseline = _harness.world().tasks().RunningCount();
  }
  online::LeaderboardConfig Config() {
    return *_harness.world().assets().Load<online::LeaderboardConfig>("GlobalLeaderboardConfig");
  }
  std::shared_ptr<online::NakamaManager> MakeManager() {
    // Called for its effect alone: the result is dropped and the shared pointer held in _manager
    // is handed out, so the services and the fixture share one manager.
    Manager();
    return _manager;
  }
  // The page as the main menu builds it; its handler sets every ranking up at once.
  void OpenPage() {
    engine::Instantiate(
        [](engine::GameObject& page) {
          page.transform().sizeDelta = {1080, 1690};
          content::BuildLeaderboardPage(&page);
        },
        nullptr, "LeaderboardPage");
    _harness.Step();
    ASSERT_NE(Tab(), nullptr);
  }
  // Null until a page has been opened, and null again once it has been destroyed, so fetch it anew
  // after reopening a page instead of keeping the pointer.
  GlobalLeaderboardTab* Tab() { return LeaderboardServices::Storage().globalLeaderboardTab.Get(); }
  bool RunUntil(const std::function<bool()>& done) { return nettest::RunUntil(_harness, done, 10); }
  // Takes the page as finished when the running tasks are back at the baseline or below. That
  // covers success and failure alike, so callers still check the rows or the retry button. It does
  // not suit an unreachable server, where the weekly ranking keeps a task waiting.
  bool Listed() {
    return RunUntil([&] { return _harness.world().tasks().RunningCount() <= _baseline; });
  }
  std::vector<LeaderBoardScoreRow*> Rows() {
    std::vector<LeaderBoardScoreRow*> rows;
    // A reference whose object has been destroyed yields null and is skipped, so only living rows
    // are returned, in the tab's order.
    for (const auto& ref : Tab()->Rows())
      if (engine::GameObject* go = ref.Get()) rows.push_back(go->GetComponent<LeaderBoardScoreRow>());
    return rows;
  }
  static bool Highlighted(LeaderBoardScoreRow* row) {
    // Compares with the plain row background, so whatever other colour the configuration picks
    // counts as a highlight.
    return row->backgroundImage->color != engine::Color::Hex(0xFFF6E4);
  }
  bool RetryShown() {
    // The message is compared letter for letter, so a change to its wording in the page has to be
    // made here too.
    return Tab()->loadingPanel->activeSelf() && Tab()->retryButton->gameObject().activeSelf() &&
           Tab()->loadingText->text == "عدم دریافت اطلاعات!!!";
  }
  int Writes() {
    // Counts posts to the board since the last ClearRequests, whoever sent them. WriteOther posts
    // to the same path, so read this before adding other players' records.
    return static_cast<int>(RequestsTo("POST", std::string("/v2/leaderboard/") + kBoard).size());
  }
  // The metadata is sent as given, which lets a test store an empty or unreadable record. With the
  // Set operator a second write from the same device replaces its first, even with a lower score;
  // the retry test mends a broken record this way.
  void WriteOther(const std::string& deviceId, int score, const std::string& metadata) {
    OtherPlayer other = LogInOtherPlayer(deviceId);
    platform::nakama::ApiWriteRecord record;
    record.score = score;
    record.metadata = metadata;
    record.op = platform::nakama::ApiOperator::Set;
    Await(other.client->WriteLeaderboardRecord(other.session, kBoard, record));
  }
  foundation::DataManager& Data() { return *foundation::MainContainer::DataManager(); }
  const std::string _me = foundation::PublicId::Of(kUniqueId);
  // Tasks the gateway keeps running between calls.
  size_t _baseline = 0;
};

TEST(GlobalLeaderboardSubScore, OneMinuteLaterIsExactlyOneSmaller) {
  // Whole seconds and seconds with fractions, before and after a minute boundary.
  const int64_t base = foundation::DateTime::UnixEpochTicks + 1'800'000'000LL * 10'000'000;
  // A second is 10,000,000 ticks and the base lies on a whole minute. The offsets are therefore
  // the boundary itself, half a second past it, the last tick before the next minute (59.9999999
  // s), and 205 minutes and about 45.7 seconds later.
  for (int64_t offset : {0LL, 5'000'000LL, 599'999'999LL, 123'456'789'012LL}) {
    int64_t now = base + offset;
    // The clock holds a reference to now, so adding a minute to the variable moves the device time
    // without setting the clock again.
    foundation::TimeManager::SetDeviceClock([&now] { return now; });
    const int first = live_ops::GlobalLeaderboardController::CalculateSubScore();
    now += 60LL * 10'000'000;
    EXPECT_EQ(live_ops::GlobalLeaderboardController::CalculateSubScore(), first - 1) << offset;
  }
  // The lambda refers to a variable of the loop body, which is gone by now, so the clock must not
  // keep it.
  foundation::TimeManager::SetDeviceClock(nullptr);
}

TEST_F(GlobalLeaderboardTest, TheWrittenRecordCarriesThePublicIdAndTheOwnRowIsFoundByIt) {
  StartBoardServer();
  const int64_t now = foundation::DateTime::UnixEpochTicks + 1'800'000'000LL * 10'000'000;
  // With time standing still, the sub score computed in the check further down equals the one
  // written with the record, however long the listing takes.
  foundation::TimeManager::SetDeviceClock([now] { return now; });
  Data().SetPlayerScore(kMinLevel + 3);
  Data().SetPlayerName("سارا");
  // Another player with the same name, one without a name, and a record without metadata.
  const std::string other = foundation::PublicId::Of("device-other-1");
  const std::string nameless = foundation::PublicId::Of("device-other-2");
  // Sharing the player's name is deliberate: a page that found its own row by name would highlight
  // this one as well, at the top.
  WriteOther("device-other-1", 30, Metadata(other, 30, "سارا"));
  WriteOther("device-other-2", 20, Metadata(nameless, 20, ""));
  WriteOther("device-other-3", 10, "{}");
  WriteOther("device-other-4", 2, Metadata(foundation::PublicId::Of("device-other-4"), 2, "رضا"));

  OpenPage();
  ASSERT_TRUE(Listed());

  auto records = Await(Manager().LeaderboardManager->GetLeaderboardRecords(Config()));
  const platform::nakama::ApiLeaderboardRecord* mine = nullptr;
  for (const auto& r : records.records)
    if (r.ownerId == MyUserId()) mine = &r;
  ASSERT_NE(mine, nullptr);
  auto model = foundation::JsonSerializationUtility::Deserialize<LeaderboardScoreModel>(mine->metadata);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->uniqueId, _me);
  EXPECT_EQ(model->score, kMinLevel + 3);
  EXPECT_EQ(mine->subscore, live_ops::GlobalLeaderboardController::CalculateSubScore());
  ExpectNoLineHolds(kUniqueId);
  // Other players can read the metadata, so the raw unique id must be absent there as well as from
  // the log; only the public id derived from it is sent.
  for (const auto& r : records.records) EXPECT_EQ(r.metadata.find(kUniqueId), std::string::npos);

  // Five records, one without metadata: four rows ranked 1 to 4, only the player's own highlighted,
  // with the player's current profile.
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i]->rank->text, Persian(i + 1));
  EXPECT_EQ(rows[0]->playerName->text, Shown("سارا"));
  EXPECT_FALSE(Highlighted(rows[0]));
  EXPECT_EQ(rows[1]->playerName->text,
            Shown("بازیکن " +
                  std::to_string(
                      foundation::RandomGenerationUtils::GenerateDeterministicFiveDigitNumber(nameless))));
  // By score the server holds 30, 20, 10, 7 and 2. The 10 has no metadata and gets no row, so the
  // player's 7 moves up to index 2 and is shown as rank 3.
  EXPECT_TRUE(Highlighted(rows[2]));
  EXPECT_EQ(rows[2]->playerName->text, Shown("سارا"));
  EXPECT_EQ(rows[2]->score->text, Persian(kMinLevel + 3));
  EXPECT_FALSE(Highlighted(rows[3]));
  EXPECT_FALSE(Tab()->loadingPanel->activeSelf());
  // Medals for the first three ranks only.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i]->rankCoverImage->gameObject().activeSelf(), i < 3) << i;
}

TEST_F(GlobalLeaderboardTest, AnotherDevicesWriteNeverReplacesThePlayersRow) {
  StartBoardServer();
  Data().SetPlayerScore(kMinLevel);  // exactly the minimum takes part
  Data().SetPlayerName("سارا");
  OpenPage();
  ASSERT_TRUE(Listed());
  EXPECT_EQ(Writes(), 1);
  WriteOther("device-other-1", kMinLevel,
             Metadata(foundation::PublicId::Of("device-other-1"), kMinLevel, "سارا"));

  LeaderboardServices::Storage().leaderboardHandler->UpdateLeaderboard();
  ASSERT_TRUE(Listed());
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  // The booleans add up as integers: exactly one of the two rows is the player's. Score and name
  // are equal on both, so only the public id tells them apart, and their order is left unchecked.
  EXPECT_EQ(Highlighted(rows[0]) + Highlighted(rows[1]), 1);
}

TEST_F(GlobalLeaderboardTest, TheOwnRowShowsTheLocalProfileOverTheServersCopy) {
  StartBoardServer();
  Data().SetPlayerScore(kMinLevel);
  Data().SetPlayerName("سارا");
  OpenPage();
  ASSERT_TRUE(Listed());
  // The profile changes and the next write is refused: the server still holds the old copy.
  Data().SetPlayerName("سارای نو");
  // These keys differ from the Avatar-03 and Frame-01 already written to the server, so the checks
  // below can tell the local profile from the server's copy.
  Data().SetPlayerAvatarKey("Avatar-05");
  Data().SetPlayerAvatarFrameKey("Frame-03");
  // The fault matches only the POST to the board, so writing fails while reading the records still
  // works.
  _server->AddFault(
      {std::string("POST /v2/leaderboard/") + kBoard, {}, 403, devserver::Corruption::kNone, -1});
  LeaderboardServices::Storage().leaderboardHandler->UpdateLeaderboard();
  ASSERT_TRUE(Listed());

  // Refused like a failed write, and the page still lists.
  EXPECT_EQ(CountLinesAt(LogLevel::Error, "Error writing leaderboard record"), 1);
  auto rows = Rows();
  // Still one row after two listings: UpdateLeaderboard starts the list afresh, whereas the retry
  // button adds to the rows already there.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->playerName->text, Shown("سارای نو"));
  EXPECT_EQ(rows[0]->avatar->sprite->key, "Avatar-05");
  EXPECT_EQ(rows[0]->frame->sprite->key, "Frame-03");
  EXPECT_FALSE(RetryShown());
}

// The server keeps only JSON objects as metadata; one that cannot be read as a record fails the reading
// as text that is not JSON would.
TEST_F(GlobalLeaderboardTest, MetadataThatIsNoRecordKeepsTheRowsBeforeAndShowsRetryWhichListsAgain) {
  StartBoardServer();
  Data().SetPlayerScore(kMinLevel);
  Data().SetPlayerName("سارا");
  WriteOther("device-other-1", 50, Metadata(foundation::PublicId::Of("device-other-1"), 50, "رضا"));
  // A valid JSON object, so the server accepts it, but the score is text where the record needs a
  // number. At 40 it sorts between the 50 and the player's 4, so reading stops after one row.
  WriteOther("device-other-2", 40, R"({"score":"high"})");
  OpenPage();
  ASSERT_TRUE(Listed());
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_TRUE(RetryShown());

  // The broken record is mended; the retry button lists again, after the rows already shown.
  WriteOther("device-other-2", 40, Metadata(foundation::PublicId::Of("device-other-2"), 40, "مینا"));
  Tab()->retryButton->onClick.Invoke();
  ASSERT_TRUE(Listed());
  EXPECT_FALSE(Tab()->loadingPanel->activeSelf());
  auto rows = Rows();
  // One row from the first reading plus all three records from the second, 50, 40 and 4, makes
  // four. Ranks continue from the row count, so the second reading starts at rank 2.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1]->rank->text, Persian(2));
  EXPECT_EQ(rows[3]->rank->text, Persian(4));
}

TEST_F(GlobalLeaderboardTest, AnUnreachableServerShowsRetry) {
  WriteConfig(1);  // nothing listens there
  online::OnlineServices::Storage().nakamaManager = MakeManager();
  // A sufficient level and a name are needed here; without them the tab would lock and never try
  // the server.
  Data().SetPlayerScore(kMinLevel);
  Data().SetPlayerName("سارا");
  OpenPage();
  // The weekly ranking after it waits for the server's clock as long as the server is away.
  EXPECT_TRUE(RunUntil([&] { return RetryShown(); }));
  EXPECT_TRUE(Rows().empty());
}

TEST_F(GlobalLeaderboardTest, WithoutANameOrBelowTheLevelTheTabIsLockedAndNothingIsWritten) {
  struct Case {
    int level;
    const char* name;
    bool message;
    bool start;
  };
  StartBoardServer();
  // The level is checked ahead of the name: at 3 the message appears with or without a name, and
  // the start button is offered only from 4 upwards when the name is empty.
  for (const Case c : {Case{kMinLevel - 1, "", true, false}, Case{kMinLevel - 1, "سارا", true, false},
                       Case{kMinLevel, "", false, true}, Case{kMinLevel + 5, "", false, true}}) {
    SCOPED_TRACE(std::to_string(c.level) + c.name);
    _server->ClearRequests();
    Data().SetPlayerScore(c.level);
    Data().SetPlayerName(c.name);
    OpenPage();
    ASSERT_TRUE(Listed());
    EXPECT_EQ(Tab()->levelLimitMessage->gameObject().activeSelf(), c.message);
    if (c.message) {
      EXPECT_EQ(Tab()->levelLimitMessage->text, "به مرحله 5 برس تا جدول امتیاز باز بشه");
    }
    EXPECT_EQ(Tab()->startButton->gameObject().activeSelf(), c.start);
    // Stricter than counting writes: a locked tab does not even ask for the records. The requests
    // are cleared at the top of each round, so this covers the current case alone.
    EXPECT_TRUE(_server->Requests().empty());
    EXPECT_TRUE(Rows().empty());
    // Removing the tab's parent takes the tab with it, and the step lets the destruction take
    // effect before the next case builds a new page.
    engine::Destroy(Tab()->gameObject().parent());
    _harness.Step();
  }
}

TEST_F(GlobalLeaderboardTest, TheStartButtonAsksForANameInTheProfileEditorAndItsSaveTakesPart) {
  StartBoardServer();
  // The fixture registers only the leaderboard's templates; the start button opens the profile
  // editor, which needs its own.
  content::RegisterProfileTemplates(_harness.world().assets());
  Data().SetPlayerScore(kMinLevel);
  Data().SetPlayerName("");
  OpenPage();
  ASSERT_TRUE(Listed());
  Tab()->startButton->onClick.Invoke();
  _harness.Frames(3);
  home::ProfilePopup* editor = nullptr;
  for (const auto& root : _harness.world().scenes().GetActiveScene()->rootObjects())
    if (auto* popup = root->GetComponent<home::ProfilePopup>()) editor = popup;
  ASSERT_NE(editor, nullptr);
  // Opening the editor changes nothing yet. The write and the row come only after the name is
  // saved.
  EXPECT_EQ(Writes(), 0);
  EXPECT_TRUE(Tab()->startButton->gameObject().activeSelf());

  editor->nameInputField->SetText("سارا");
  editor->SavePlayerData();
  ASSERT_TRUE(Listed());
  EXPECT_FALSE(Tab()->startButton->gameObject().activeSelf());
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_TRUE(Highlighted(Rows()[0]));
}

// Rows added by hand on a locked page: no server is asked.
TEST_F(GlobalLeaderboardTest, AfterAResetTheNextRowIsRankedOneAgain) {
  OpenPage();
  Tab()->_globalLeaderboardScoreUiModel = Config().globalLeaderboardScoreUiModel;
  for (const char* name : {"رضا", "مینا", "سارا"})
    Tab()->AddScoreToLeaderboard({"p", 3, name, "Avatar-02", "Frame-02"}, kRow);
  // A copy of the references, taken before the reset empties the tab's list; each turns null once
  // its row object is destroyed.
  std::vector<engine::Ref<engine::GameObject>> before = Tab()->Rows();
  Tab()->ResetLeaderboard();
  _harness.Step();
  for (const auto& row : before) EXPECT_EQ(row.Get(), nullptr);
  EXPECT_EQ(Tab()->ScoreCount(), 0);
  LeaderBoardScoreRow* row = Tab()->AddScoreToLeaderboard({"p", 3, "رضا", "Avatar-02", "Frame-02"}, kRow);
  // Three rows came before. Had the count survived the reset, this row would be ranked 4 and carry
  // no medal.
  EXPECT_EQ(row->rank->text, Persian(1));
  EXPECT_TRUE(row->rankCoverImage->gameObject().activeSelf()) << "rank 1's medal";
}

TEST_F(GlobalLeaderboardTest, OneGiftTooltipIsOpenAtATimeAndScrollingClosesIt) {
  OpenPage();
  std::vector<LeaderBoardScoreRow*> rows;
  for (int i = 0; i < 2; ++i) {
    rows.push_back(Tab()->AddScoreToLeaderboard({"p", 3, "رضا", "Avatar-02", "Frame-02"}, kRow));
    rows.back()->SetGiftBox(
        {{foundation::RewardType::coin, 250, {}}, {foundation::RewardType::MagnetPowerup, 2, {}}}, nullptr);
  }
  _harness.Step();
  auto open = [&](int i) { return rows[i]->leaderboardGiftBox->gameObject().activeSelf(); };
  // The tooltip lists the rank's rewards in order, in Persian digits.
  engine::GameObject* items = rows[0]->leaderboardGiftBox->rewardsRectTransform.Get();
  ASSERT_EQ(items->children().size(), 2u);
  EXPECT_EQ(items->children()[0]->GetComponent<live_ops::LeaderboardGift>()->value->text, Persian(250));
  EXPECT_EQ(items->children()[1]->GetComponent<live_ops::LeaderboardGift>()->value->text, Persian(2));
  EXPECT_TRUE(rows[0]->giftBoxInfoButton->interactable);

  rows[0]->giftBoxInfoButton->onClick.Invoke();
  EXPECT_TRUE(open(0));
  rows[1]->giftBoxInfoButton->onClick.Invoke();
  EXPECT_FALSE(open(0));
  EXPECT_TRUE(open(1));
  // Row 1's tooltip was the open one, so this shows that scrolling closes it without another tap.
  home::HomeServices::MainMenuScrollObserver()->NotifyScrollObservers();
  EXPECT_FALSE(open(0));
  EXPECT_FALSE(open(1));
  rows[1]->giftBoxInfoButton->onClick.Invoke();
  rows[1]->giftBoxInfoButton->onClick.Invoke();
  EXPECT_FALSE(open(1)) << "a second tap closes it";
}

TEST_F(GlobalLeaderboardTest, TheSubTabButtonsSwitchTheViewsAndTintTheOtherButton) {
  OpenPage();
  live_ops::LeaderboardHandler* handler = LeaderboardServices::Storage().leaderboardHandler.Get();
  auto tint = [](const engine::Ref<engine::Button>& button) {
    return button->gameObject().GetComponent<engine::Image>()->color;
  };
  handler->weeklyTournamentButton->onClick.Invoke();
  EXPECT_EQ(tint(handler->weeklyTournamentButton), engine::Color::White());
  // Despite its name, selectColor marks the button of the view that is hidden; the button of the
  // visible view is white.
  EXPECT_EQ(tint(handler->globalLeaderboardButton), handler->selectColor);
  EXPECT_FALSE(handler->globalLeaderboard->activeSelf());
  EXPECT_TRUE(handler->weeklyLeaderboard->activeSelf());
  // Switching back checks the other direction too, so the result does not depend on which view the
  // page opened with.
  handler->globalLeaderboardButton->onClick.Invoke();
  EXPECT_EQ(tint(handler->weeklyTournamentButton), handler->selectColor);
  EXPECT_EQ(tint(handler->globalLeaderboardButton), engine::Color::White());
  EXPECT_TRUE(handler->globalLeaderboard->activeSelf());
  EXPECT_FALSE(handler->weeklyLeaderboard->activeSelf());
}

}  // namespace
