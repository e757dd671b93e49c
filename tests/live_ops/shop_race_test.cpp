// The shop race on the headless harness with the shipped race and templates: its configuration and
// stored record, the button's looks, the popup's sections, bars, leader and outcomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/text_popup.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/rtl_utils.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/bots/bot_manager.h"
#include "live_ops/services/live_ops_services.h"
#include "live_ops/shop_race/race_data_model.h"
#include "live_ops/shop_race/race_event_config.h"
#include "live_ops/shop_race/shop_race_button.h"
#include "live_ops/shop_race/shop_race_popup_handler.h"
#include "live_ops/shop_race/shop_race_token_generator.h"
#include "online/nakama/nakama_manager.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/nakama/session.h"
#include "platform/render/offscreen_renderer.h"
#include "tests/live_ops/live_ops_fixture.h"

namespace live_ops_test {
namespace {

using live_ops::LiveOpsServices;
using live_ops::RaceBotDataModel;
using live_ops::RaceContestant;
using live_ops::RaceDataModel;
using live_ops::RaceEventConfig;
using live_ops::RaceEventConfigRepo;
using live_ops::ShopRaceButton;
using live_ops::ShopRacePopupHandler;
using Tokens = live_ops::ShopRaceTokenGenerator;

// A token the client reads as a session until 2100.
constexpr const char* kToken = "e30.eyJ1aWQiOiAicmFjZS10ZXN0IiwgImV4cCI6IDQxMDI0NDQ4MDB9.unsigned";

// Texts on the button and the pillars use Persian digits, so expected numbers go through the same
// conversion.
std::string Persian(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

// Each test starts with the race event active, its button on a bar and a player score of 10, but
// with no race begun. A race counts from the score at its start, so with a target of 3 the player
// reaches it at 13. Tests then move the score, the stored tokens or the bots' live records and
// reopen the popup or rebuild the button to see the effect.
class ShopRaceTest : public LiveOpsFixture {
 protected:
  void SetUp() override {
    LiveOpsFixture::SetUp();
    // The home screen's coin counter, which a coin reward of the home context needs.
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {[] { return true; }, [](int) {}});
    repo = h.world().assets().Load<RaceEventConfigRepo>(RaceEventConfigRepo::kKey);
    // The shipped three-win race, without its first condition (the level) so that it holds at once.
    config = std::make_shared<RaceEventConfig>(repo->EventConfigCollection.at("ShopRace_Three"));
    ASSERT_EQ(config->Conditions.size(), 2u);
    config->Conditions.erase(config->Conditions.begin());
    // The loader hands out this same object, stored under the event's registry key and not under
    // the key of the shipped race.
    TableLoader::Table()["ShopRace"] = config;
    Register({"ShopRace"});
    MainContainer::DataManager()->SetPlayerScore(10);
    bars = MakeBars();
    // The configuration, registry, score and bars all have to be in place before this check, which
    // activates the event and makes the button.
    Check();
    ASSERT_TRUE(Model<RaceEventConfig>());
    ASSERT_TRUE(Button());
  }
  void TearDown() override {
    // The counter is set through a static call and would outlive the test, so it is cleared here.
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {});
    LiveOpsFixture::TearDown();
  }

  void Connect() {
    MainContainer::NakamaManager()->SetSessionForTests(platform::nakama::Session::Restore(kToken, ""));
  }
  static void SetScore(int score) { MainContainer::DataManager()->SetPlayerScore(score); }
  // The day by the game clock, in the form in which a race's start is stored; a race belongs to
  // today only when its stored start equals this value.
  static int64_t Today() {
    return foundation::TimeUtils::GetStartOfDayEpoch(MainContainer::TimeManager()->GetEpochTime());
  }
  // Looked up on each call, because a check or the end of a race replaces the button and a kept
  // pointer would go stale.
  ShopRaceButton* Button() {
    engine::GameObject* button = LiveOps().EventButtonActivator->GetActiveButton(typeid(RaceEventConfig));
    return button ? button->GetComponent<ShopRaceButton>() : nullptr;
  }
  // A popup that is animating out counts as gone. Code that needs it during that time has to go
  // through ActivePopup instead.
  ShopRacePopupHandler* Popup() {
    engine::GameObject* popup = ActivePopup();
    auto* race = popup ? popup->GetComponent<ShopRacePopupHandler>() : nullptr;
    return race && !race->IsClosing() ? race : nullptr;
  }
  // The button's tap, and the frames for the popup to open and choose its section.
  ShopRacePopupHandler* Open() {
    // Needs a button to be there; returns null if no race popup came up.
    Button()->button->onClick.Invoke();
    h.Frames(3);
    return Popup();
  }
  // A race started from the popup, with a session.
  ShopRacePopupHandler* StartRace() {
    // The session comes first, since without one the start button stores nothing and closes the
    // popup.
    Connect();
    ShopRacePopupHandler* popup = Open();
    if (!popup) return nullptr;
    // A second tap before the first has moved on starts nothing more.
    popup->startButton->onClick.Invoke();
    popup->startButton->onClick.Invoke();
    h.Frames(2);
    return popup;
  }
  // The 40 frames let the closing animation end; they run even when no race popup is open.
  void CloseRace() {
    if (ShopRacePopupHandler* popup = Popup()) popup->Close();
    h.Frames(40);
  }
  live_ops::BotManager& Bots() { return *LiveOpsServices::BotManager(); }
  // Reads the store afresh, so the result is a snapshot. Tests keep one from before a race ends,
  // because the record is cleared then and the bots' ids would be lost with it.
  static RaceDataModel Stored() { return RaceDataModel::FromPrefs(); }
  static int Coins() { return MainContainer::DataManager()->PlayerCoin(); }
  // Only coins are summed, to compare with the change in the player's balance; rewards of other
  // types are passed over.
  static int Reward(const std::vector<foundation::ClaimRewardModel>& rewards) {
    int coins = 0;
    for (const auto& r : rewards)
      if (r.Type == foundation::RewardType::coin) coins += r.value;
    return coins;
  }
  // With KASHI_SHOT_DIR set, the screen as the player sees it, for looking at by eye.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KASHI_SHOT_DIR");
    if (!dir) return;
    platform::OffscreenRenderer renderer(540, 960);
    renderer.Render(h.world());
    renderer.WritePng(std::string(dir) + "/" + name + ".png");
  }

  std::shared_ptr<RaceEventConfigRepo> repo;
  // Shared with the loader's table, and so with the active event.
  std::shared_ptr<RaceEventConfig> config;
  live_ops::EventButtonActivationView* bars = nullptr;
};

// --- configuration and record ---

TEST_F(ShopRaceTest, TheShippedRacesReadWithTheirBotsAndRewardsAndALoaderRefusesAKeyTheyLack) {
  ASSERT_GE(repo->EventConfigCollection.size(), 2u);
  std::set<int> targets;
  for (const auto& [key, race] : repo->EventConfigCollection) {
    targets.insert(race.WinScore);
    EXPECT_FALSE(race.title.empty()) << key;
    EXPECT_NO_THROW(h.world().assets().Load<engine::Texture>(race.chestKey)) << key;
    // A set drops repeated ids, so a size of 4 means four different bots.
    std::set<std::string> ids;
    for (const auto* bot : race.BotPerformances()) ids.insert(bot->Id);
    EXPECT_EQ(ids.size(), 4u) << key << ": four bots of their own";
    EXPECT_FALSE(race.winReward.empty()) << key;
    EXPECT_FALSE(race.loseReward.empty()) << key;
  }
  EXPECT_TRUE(targets.count(3) && targets.count(5));

  live_ops::RaceEventConfigLoader loader;
  bool failed = false;
  std::shared_ptr<live_ops::BaseLiveOpsEventConfig> loaded;
  // The objects come in as parameters and not as captures. A coroutine keeps its parameters in its
  // own frame, while captures live in the lambda object, which is gone at the end of this
  // statement.
  engine::Spawn([](live_ops::RaceEventConfigLoader& l, bool& failed,
                   std::shared_ptr<live_ops::BaseLiveOpsEventConfig>& loaded) -> engine::Task<> {
    loaded = co_await l.LoadConfig("ShopRace_Five");
    // The unknown key has to surface as an exception at the await, not as a null configuration.
    try {
      co_await l.LoadConfig("NoSuchRace");
    } catch (const std::out_of_range&) {
      failed = true;
    }
  }(loader, failed, loaded));
  // No frame has been stepped since the spawn, so the whole coroutine, both loads included, ran
  // through at once.
  ASSERT_TRUE(loaded) << "answered at once, without this run's fetch";
  EXPECT_EQ(std::dynamic_pointer_cast<RaceEventConfig>(loaded)->WinScore, 5);
  EXPECT_TRUE(failed);

  // The editor's export writes the bots by their programme's asset key.
  const auto exported = nlohmann::json::parse(config->ExportConfig());
  EXPECT_EQ(exported["botPerformances_1"]["PerformanceConfig"],
            config->botPerformances_1.PerformanceConfigKey);
  // The escaped form is the same export wrapped as one JSON string: parsing it once gives the
  // plain export back.
  EXPECT_EQ(nlohmann::json::parse(repo->ExportEscapedConfig()).get<std::string>(), repo->ExportConfig());
}

TEST_F(ShopRaceTest, TheRaceRecordKeepsItsJsonFormAndAnUnreadableOneReadsAsNoRace) {
  RaceDataModel race;
  race.botData.push_back({config->botPerformances_1.PerformanceConfig, "ShopRaceBot_1", 2, 1, 3});
  race.ToPrefs();
  const std::string text = PrefManager::LoadString("Race_Data_Model_Token", "");
  // The ordered variant keeps the members as they stand in the text; the default JSON type would
  // sort them by name and hide a change of order.
  const auto json = nlohmann::ordered_json::parse(text);
  std::vector<std::string> members;
  for (auto it = json["botData"][0].begin(); it != json["botData"][0].end(); ++it)
    members.push_back(it.key());
  EXPECT_EQ(members, (std::vector<std::string>{"PerformanceConfig", "id", "pos", "lastScore", "score"}));
  EXPECT_TRUE(json["botData"][0]["PerformanceConfig"].contains("cycleDatas"));
  EXPECT_EQ(text.find("OnProgressed"), std::string::npos);
  const RaceDataModel back = RaceDataModel::FromPrefs();
  ASSERT_EQ(back.botData.size(), 1u);
  EXPECT_EQ(back.botData[0].id, "ShopRaceBot_1");
  EXPECT_EQ(back.botData[0].score, 3);
  EXPECT_EQ(back.botData[0].PerformanceConfig->cycleDatas.size(),
            config->botPerformances_1.PerformanceConfig->cycleDatas.size());
  // Compares pointers: the programme is written out in full and read back as an object of its own,
  // so a stored race does not depend on the shipped asset.
  EXPECT_NE(back.botData[0].PerformanceConfig, config->botPerformances_1.PerformanceConfig) << "a copy";

  // Among these are text cut short, an array where an object belongs and a word where a number
  // belongs. Each must give a record without bots and no exception.
  for (const char* broken : {"", "{", "[1,2]", R"({"botData":[{"pos":"x"}]})"}) {
    PrefManager::SaveString("Race_Data_Model_Token", broken);
    EXPECT_TRUE(RaceDataModel::FromPrefs().botData.empty()) << broken;
  }
  EXPECT_EQ(Tokens::GetAllTokens().size(), 7u);
  // Every key is written first, as otherwise the check after clearing would hold with nothing
  // cleared.
  for (const std::string& key : Tokens::GetAllTokens()) PrefManager::SaveInt(key, 1);
  Tokens::ClearAllTokenData();
  for (const std::string& key : Tokens::GetAllTokens()) EXPECT_FALSE(PrefManager::HasData(key)) << key;
}

// --- the button ---

TEST_F(ShopRaceTest, TheButtonShowsTheStoredRaceOfTheDay) {
  // One stored state and the look expected from it. The state is the start score, the progress
  // last shown and whether the race began today; the progress to show is the current score minus
  // the start score.
  struct Row {
    const char* what;
    int start, shown, score;
    bool raceToday;
    // Expected: the start score afterwards, the number and bar once settled, the tab, the claim look,
    // whether a progress time is written, and whether it animates.
    int startAfter;
    // A number of -1 stands for a text that is not checked, as the template's own content is left
    // in place.
    int number;
    float bar;
    bool tab, claim, animates;
  };
  // With a target of 3, start 10 and score 12 give progress 2 and a bar at 2/3. Score 15 gives 5,
  // shown as 3 with a full bar and the claim look. With 3 already shown, a score of 11 falls short
  // of 10 + 3 = 13, so the button keeps the template's look.
  const Row rows[] = {
      {"no start score yet", 0, 0, 10, true, 10, 0, 0, true, false, false},
      {"a start score of 0 is recorded again", 0, 0, 12, true, 12, 0, 0, true, false, false},
      {"progress already shown", 10, 1, 11, true, 10, 1, 1.f / 3, true, false, false},
      {"new progress", 10, 1, 12, true, 10, 2, 2.f / 3, true, false, true},
      {"progress past the target", 10, 1, 15, true, 10, 3, 1, false, true, true},
      {"score below start and shown: the template's look", 10, 3, 11, true, 10, -1, 0, false, false, false},
      {"no race today", 10, 1, 12, false, 10, -1, 0, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Rows share one store, so each begins by dropping what the row before it left.
    for (const std::string& key : Tokens::GetAllTokens()) PrefManager::DeleteData(key);
    PrefManager::SaveLong(Tokens::InnerStartToken(), row.raceToday ? Today() : Today() - kDay);
    if (row.start) PrefManager::SaveInt(Tokens::GetCachedPayerScoreToken(), row.start);
    if (row.shown) PrefManager::SaveInt(Tokens::GetLastPayerScoreProgressToken(), row.shown);
    SetScore(row.score);
    // Taken before the button is rebuilt, as the lower bound for the time it writes.
    const int64_t before = Now();
    Check();  // a fresh button from the stored state
    ShopRaceButton* button = Button();
    ASSERT_TRUE(button);
    EXPECT_EQ(PrefManager::LoadInt(Tokens::GetCachedPayerScoreToken(), 0), row.startAfter);
    if (row.animates) {
      // Caught midway to show that the bar moves rather than jumps. For start 10, shown 1 and
      // score 12 it has to be between 1/3 + 0.05, about 0.38, and 2/3 - 0.05, about 0.62.
      h.RunFor(0.5);
      const float half = button->progressBar->value();
      EXPECT_GT(half, static_cast<float>(row.shown) / 3 + 0.05f) << "moving from the last shown";
      EXPECT_LT(half, row.bar - 0.05f);
      const int64_t shownAt = PrefManager::LoadLong(Tokens::GetPlayerLastProgressTimeToken(), 0);
      EXPECT_GE(shownAt, before) << "the time the button first showed the progress";
      EXPECT_LE(shownAt, Now());
    } else {
      // The time marks when progress was first shown, and it can decide a tie with a bot, so a
      // rebuild without new progress must not write it.
      EXPECT_FALSE(PrefManager::HasData(Tokens::GetPlayerLastProgressTimeToken()));
    }
    h.RunFor(1.5);
    EXPECT_NEAR(button->progressBar->value(), row.bar, 0.001f);
    EXPECT_EQ(button->progressTab->activeSelf(), row.tab);
    EXPECT_EQ(button->completeBar->activeSelf(), row.claim);
    EXPECT_EQ(button->buttonTextMeshPro->text, row.claim ? "کامل!" : "مسابقه");
    if (row.number >= 0) {
      EXPECT_EQ(button->progressNumber->text, Persian(row.number));
    }
    if (row.animates) {
      // The progress is stored unclamped: a score of 15 from a start of 10 stores 5, although the
      // button shows 3.
      EXPECT_EQ(PrefManager::LoadInt(Tokens::GetLastPayerScoreProgressToken(), 0), row.score - row.start);
    }
    EXPECT_EQ(PrefManager::HasData(Tokens::InnerStartToken()), row.raceToday)
        << "an earlier day's start goes";
    // Only the row with 10 + 3 = 13 above its score of 11 is true here, and there the timer stays
    // empty. The row without a race today still shows the time left.
    const bool templateLook = row.start + row.shown > row.score;
    EXPECT_EQ(button->timerView->timerText->text.empty(), templateLook) << "the event's time left";
  }
}

TEST_F(ShopRaceTest, TwoTapsOpenOnePopupAndATapAfterItClosedOpensItAgain) {
  // No frame runs between the taps, so the second arrives before the popup of the first is up.
  Button()->button->onClick.Invoke();
  Button()->button->onClick.Invoke();
  h.Frames(3);
  EXPECT_EQ(Alive("ShopRacePopup"), 1);
  EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Button_Tap_3"), 1);
  EXPECT_EQ(firebase->Count("EVE_Pillar_Button_Tap_3"), 1);
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(Popup()->startSection->activeSelf());
  // The start section's close, tapped twice while it animates out, counts once.
  Popup()->closeButtonsOfStartPopup[0]->onClick.Invoke();
  // The popup is closing now and Popup() would give null, so the second tap reaches it through
  // ActivePopup, which needs the object to be still alive.
  ASSERT_EQ(Alive("ShopRacePopup"), 1);
  ActivePopup()->GetComponent<ShopRacePopupHandler>()->closeButtonsOfStartPopup[0]->onClick.Invoke();
  h.Frames(40);
  EXPECT_EQ(Alive("ShopRacePopup"), 0);
  EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Panel_Close_3"), 1);
  // The guard against double taps has to be lifted once the popup is gone.
  Button()->button->onClick.Invoke();
  h.Frames(3);
  EXPECT_EQ(Alive("ShopRacePopup"), 1);
}

// --- the popup ---

TEST_F(ShopRaceTest, TheFirstOpeningOfADayDiscardsTheEarlierRaceAndStartingWithoutASessionStoresNothing) {
  // Yesterday's race, undecided, with one of its bots running.
  PrefManager::SaveLong(Tokens::InnerStartToken(), Today() - kDay);
  PrefManager::SaveInt(Tokens::GetCachedPayerScoreToken(), 4);
  PrefManager::SaveBool(Tokens::InnerStartGenerationToken(), true);
  RaceDataModel old;
  old.botData.push_back({config->botPerformances_1.PerformanceConfig, "OldBot", 0, 0, 0});
  old.ToPrefs();
  // Started in the bot manager as well as stored, so that its removal by the opening can be seen
  // there.
  Bots().StartTrackBot("OldBot", live_ops::ProfileData{"x", "Avatar-01", "Frame-01"},
                       config->botPerformances_1.PerformanceConfig, live_ops::BotManager::kNeverEnds);
  ShopRacePopupHandler* popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->startSection->activeSelf());
  EXPECT_FALSE(popup->mainSection->activeSelf());
  EXPECT_EQ(popup->startTitle->text, config->title);
  EXPECT_EQ(popup->levelNumbers[0]->text, Persian(3));
  EXPECT_EQ(Bots().GetBotScoreRecord("OldBot"), nullptr) << "its bots removed";
  // The opening alone clears the old race, before the start button is touched. What is found in
  // the store further down could therefore come only from the start.
  for (const std::string& key : Tokens::GetAllTokens()) EXPECT_FALSE(PrefManager::HasData(key)) << key;

  // No session has been set in this test, so the start is refused. The second tap must not queue a
  // second message.
  popup->startButton->onClick.Invoke();
  popup->startButton->onClick.Invoke();
  // Time for the race popup to animate out and for the queue to bring up the message.
  h.Frames(40);
  EXPECT_EQ(Alive("ShopRacePopup"), 0) << "the race popup closes";
  EXPECT_EQ(Alive("TextPopup"), 1) << "said once";
  auto* message = ActivePopup() ? ActivePopup()->GetComponent<foundation::TextPopup>() : nullptr;
  ASSERT_TRUE(message) << ActivePopupName();
  EXPECT_EQ(message->title->text, "اتصال به سرور!");
  EXPECT_EQ(message->text->text, "لطفا از اتصال خود به اینترنت اطمینان حاصل کنید!");
  EXPECT_FALSE(PrefManager::HasData(Tokens::InnerStartToken()));
  // This key belongs to the event and is not one of the race's own tokens, so it is checked apart
  // from them.
  EXPECT_FALSE(PrefManager::HasData(TokenGeneration::GenerateUserStartEventToken("ShopRace")));
  EXPECT_TRUE(Stored().botData.empty());
  EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Start_3"), 0);
}

TEST_F(ShopRaceTest, AStartRecordsTheScoreAndMakesFourShuffledBotsWithIdentitiesBySlot) {
  // Collects the order of the bots' ids from each round. Four bots can stand in 24 orders, so if
  // these are equally likely, twelve rounds with the same order are next to impossible.
  std::set<std::vector<std::string>> orders;
  for (int round = 0; round < 12; ++round) {
    for (const std::string& key : Tokens::GetAllTokens()) PrefManager::DeleteData(key);
    for (const RaceBotDataModel& bot : Stored().botData) Bots().RemoveBot(bot.id);
    ShopRacePopupHandler* popup = StartRace();
    ASSERT_TRUE(popup);
    const RaceDataModel race = Stored();
    ASSERT_EQ(race.botData.size(), 4u);
    std::vector<std::string> ids;
    for (size_t i = 0; i < race.botData.size(); ++i) {
      const RaceBotDataModel& bot = race.botData[i];
      EXPECT_EQ(bot.pos, static_cast<int>(i)) << "the record lists the bots in slot order";
      ids.push_back(bot.id);
      // The identity is asked for by bot id but compared with the pillar of the bot's slot, which
      // ties the stored order to what the player sees.
      auto identity = Bots().GetBotProfileData(bot.id);
      ASSERT_TRUE(identity);
      EXPECT_EQ(popup->botPillars[i].name->text, foundation::RtlUtils::FixRtlPersianText(identity->Nickname));
    }
    orders.insert(ids);
    // Checked in the first round only, as the analytics counts grow with every further start.
    if (round == 0) {
      EXPECT_TRUE(popup->mainSection->activeSelf());
      EXPECT_FALSE(popup->startSection->activeSelf());
      EXPECT_EQ(popup->playerPillar.name->text, "من");
      EXPECT_EQ(PrefManager::LoadInt(Tokens::GetCachedPayerScoreToken(), 0), 10);
      EXPECT_EQ(PrefManager::LoadLong(Tokens::InnerStartToken(), 0), Today());
      EXPECT_TRUE(PrefManager::LoadBool(TokenGeneration::GenerateUserStartEventToken("ShopRace"), false));
      EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Start_3"), 1);
      EXPECT_EQ(firebase->Count("EVE_Pillar_Start_3"), 1);
      EXPECT_TRUE(Button()->progressTab->activeSelf()) << "the button's active look";
      EXPECT_EQ(Button()->progressNumber->text, Persian(0));
    }
    // The popup has to be gone before the next round, which opens it again from the button.
    CloseRace();
  }
  EXPECT_GT(orders.size(), 1u) << "the bots' slots are shuffled";
}

TEST_F(ShopRaceTest, ABotPastTheTargetIsShownAndStoredAtTheTargetAndALaterOpeningRefreshesTheBars) {
  ASSERT_TRUE(StartRace());
  const RaceDataModel race = Stored();
  // The live records are changed directly in place of waiting for steps. With a target of 3, slot
  // 2 is past it with 7 and must be cut to 3, a full bar; slot 1 with 1 must stand at a third.
  Bots().GetBotScoreRecord(race.botData[2].id)->Score = 7;
  Bots().GetBotScoreRecord(race.botData[1].id)->Score = 1;
  CloseRace();
  ShopRacePopupHandler* popup = Open();
  ASSERT_TRUE(popup);
  // A race begun today skips the start section and opens on the main one.
  EXPECT_TRUE(popup->mainSection->activeSelf());
  // The bars animate, so they are read only after they have had time to settle.
  h.RunFor(1.2);
  EXPECT_EQ(Stored().botData[2].score, 3);
  EXPECT_EQ(Bots().GetBotScoreRecord(race.botData[2].id)->Score, 3) << "the live record too";
  EXPECT_NEAR(popup->botPillars[2].slider->value(), 1, 0.001f);
  EXPECT_TRUE(popup->botPillars[2].pilarHead->activeSelf());
  EXPECT_NEAR(popup->botPillars[1].slider->value(), 1.f / 3, 0.001f);
  EXPECT_FALSE(popup->botPillars[1].pilarHead->activeSelf());
  // Slot 2 leads with 3, against 1 for slot 1 and 0 for the player, whose score has not moved
  // since the start.
  EXPECT_TRUE(popup->botPillars[2].medal->activeSelf()) << "the leader's medal";
  EXPECT_FALSE(popup->playerPillar.medal->activeSelf());
  // One entry comes from starting the race and one from this reopening.
  EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Start_3"), 2) << "each entry into the main section";
  Shot("shop_race_main");
}

// A plain test without the fixture, since the choice of the leader is a static function of the
// racers alone.
TEST(ShopRaceLeaderTest, TheHighestScoreLeadsATieGoesToAStrictlyEarlierTimeThatIsNotZero) {
  struct Row {
    const char* what;
    std::vector<RaceContestant> racers;
    int leader;
  };
  // Each racer is a score and a time, and the result is an index. In the row with many racers the
  // lead goes from 0 to 1 on score 3 against 1, then to 2 on time 20 against 30, and stays there
  // because score 2 is lower. When no score is above 0 the result is -1.
  const Row rows[] = {
      {"highest score", {{2, 50}, {3, 90}, {1, 10}}, 1},
      {"tie, earlier time", {{3, 50}, {3, 40}}, 1},
      {"tie, later time", {{3, 50}, {3, 60}}, 0},
      {"tie, equal times keep the earlier", {{3, 50}, {3, 50}}, 0},
      {"a time of 0 never takes a tie", {{3, 50}, {3, 0}}, 0},
      {"a leader with time 0 keeps every tie", {{3, 0}, {3, 10}, {3, 5}}, 0},
      {"a later racer's earlier time among many", {{1, 0}, {3, 30}, {3, 20}, {2, 1}}, 2},
      {"all zero: no leader", {{0, 0}, {0, 5}, {0, 1}}, -1},
  };
  for (const Row& row : rows) EXPECT_EQ(ShopRacePopupHandler::FindLeader(row.racers), row.leader) << row.what;
}

TEST_F(ShopRaceTest, PassingTheTargetWinsEndsTheEventAndTheRewardFollowsTheRacePopup) {
  ASSERT_TRUE(StartRace());
  const RaceDataModel race = Stored();
  // Every bot stands at the target itself, so the player can win on score alone only by passing
  // it.
  for (const RaceBotDataModel& bot : race.botData) Bots().GetBotScoreRecord(bot.id)->Score = 3;
  CloseRace();
  // 14 - 10 = 4 against the bots' 3, so times play no part in this result.
  SetScore(14);  // four won levels: above every bot
  const int coins = Coins();
  ShopRacePopupHandler* popup = Open();
  ASSERT_TRUE(popup);
  // The outcome waits for the bar and then a further second: nothing is paid after 1.5 seconds,
  // and the reward is there after 2.5.
  h.RunFor(1.5);
  EXPECT_EQ(Coins(), coins) << "decided once the player's bar has settled and a second more";
  h.RunFor(1);
  EXPECT_EQ(Coins(), coins + Reward(config->winReward));
  EXPECT_EQ(Model<RaceEventConfig>(), nullptr) << "the event ended";
  EXPECT_FALSE(EndRecord("ShopRace").empty());
  for (const std::string& key : Tokens::GetAllTokens()) EXPECT_FALSE(PrefManager::HasData(key)) << key;
  // Uses the ids from the snapshot, as the stored record has just been cleared.
  for (const RaceBotDataModel& bot : race.botData) EXPECT_EQ(Bots().GetBotScoreRecord(bot.id), nullptr);
  EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Win_3"), 1);
  EXPECT_EQ(firebase->Count("EVE_Pillar_Win_3"), 1);
  // The reward popup is shown only after the race popup has closed, hence the extra frames.
  h.Frames(40);
  EXPECT_EQ(Alive("ShopRacePopup"), 0);
  EXPECT_TRUE(ActivePopup() && ActivePopup()->GetComponent<foundation::ClaimRewardPopup>())
      << ActivePopupName();
  // With the event ended its button goes too, unlike after a lost race.
  EXPECT_EQ(Button(), nullptr);
}

TEST_F(ShopRaceTest, AtTheTargetABotWithAnEarlierTimeWinsTheLoseRewardPaysAndANewRaceCanStartTheSameDay) {
  ASSERT_TRUE(StartRace());
  const RaceDataModel race = Stored();
  CloseRace();
  // The bot at the target stepped before the button showed the player's progress.
  Bots().GetBotScoreRecord(race.botData[3].id)->Score = 3;
  // The time is kept as text, so the clock's value is converted here and parsed again for the
  // comparison below.
  Bots().GetBotScoreRecord(race.botData[3].id)->lastChangeTime = std::to_string(Now());
  // Puts a minute between the bot's step and the player's progress. Equal scores are decided by
  // the strictly earlier time, so the two must differ.
  Advance(60);
  // 13 - 10 = 3, level with the bot and not above it, which leaves the decision to the times.
  SetScore(13);
  Check();  // back in the menu: the button shows the progress and its time
  h.RunFor(1.5);
  // Makes sure of the setup: a missing player time would read as 0 and would not test a later one.
  ASSERT_GT(PrefManager::LoadLong(Tokens::GetPlayerLastProgressTimeToken(), 0),
            std::stoll(Bots().GetBotScoreRecord(race.botData[3].id)->lastChangeTime));
  const int coins = Coins();
  ASSERT_TRUE(Open());
  // As long as the winning test waits in all, 1.5 seconds and 1 more, so the outcome has been
  // decided.
  h.RunFor(2.5);
  EXPECT_EQ(Coins(), coins + Reward(config->loseReward));
  EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Finish_3"), 1);
  EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Win_3"), 0);
  // A loss ends the race but not the event, and the tokens cleared below include the day's start.
  // That is what lets another race begin on the same day.
  EXPECT_TRUE(Model<RaceEventConfig>()) << "the event goes on";
  for (const std::string& key : Tokens::GetAllTokens()) EXPECT_FALSE(PrefManager::HasData(key)) << key;
  CloseActive();  // the reward
  h.Frames(40);
  ASSERT_TRUE(Button()) << "rebuilt in its waiting look";
  // With no start stored there is no progress to show, so the tab stays hidden until the next
  // start.
  EXPECT_FALSE(Button()->progressTab->activeSelf());
  ShopRacePopupHandler* again = Open();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->startSection->activeSelf()) << "a new race may start today";
}

TEST_F(ShopRaceTest, ABotStepAfterThePopupClosedChangesTheBotsRecordAndNothingElse) {
  ASSERT_TRUE(StartRace());
  // Taken while the popup is still open, so a write made by closing it would show up as well.
  const std::string before = PrefManager::LoadString(Tokens::GetRaceDataModelToken(), "");
  CloseRace();
  ASSERT_EQ(Alive("ShopRacePopup"), 0);
  const RaceDataModel race = Stored();
  // Noted per bot, because each one has to move on and a sum would hide a bot that stood still.
  std::vector<int> states;
  for (const RaceBotDataModel& bot : race.botData)
    states.push_back(Bots().GetBotScoreRecord(bot.id)->ScoreState);
  // 10800 seconds pass in one frame of the game clock, with no race popup alive.
  Advance(3 * 3600);  // several steps of every bot
  for (size_t i = 0; i < race.botData.size(); ++i)
    EXPECT_GT(Bots().GetBotScoreRecord(race.botData[i].id)->ScoreState, states[i]) << "the bots stepped";
  EXPECT_TRUE(PrefManager::LoadString(Tokens::GetRaceDataModelToken(), "") == before) << "no popup refreshed";
  // Bots may pass the target in this time, but an outcome is decided only by an open popup, so
  // neither event may have been sent.
  EXPECT_EQ(gameAnalytics->Count("EVE_Pillar_Win_3") + gameAnalytics->Count("EVE_Pillar_Finish_3"), 0);
}

}  // namespace
}  // namespace live_ops_test
