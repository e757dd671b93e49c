// The home HUD on the real main menu: the playback of a level's gains, the lucky-plant track with its
// milestones, cycle and popup.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/clock/time_manager.h"
#include "foundation/popups/text_popup.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/rewards/reward_display_grid.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/localization_utils.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "home/counters/player_home_data_updater.h"
#include "home/lucky_plant/lucky_plant_button_activator.h"
#include "home/lucky_plant/lucky_plant_config.h"
#include "home/lucky_plant/lucky_plant_milestone_button.h"
#include "home/lucky_plant/lucky_plant_pop_up_manager.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "online/remote_config/remote_config_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/vertical_layout_group.h"
#include "tests/home/main_menu_fixture.h"

namespace home_test {
namespace {

using home::LuckyPlantConfig;
using home::LuckyPlantProgress;
using home::PlayerHomeDataUpdater;
using nlohmann::json;

// Checks that the gains left by a level, the milestones they cross and the lucky-plant cycle reach
// the stored totals exactly once, and that the HUD's texts agree with them. Tests generally seed
// totals, progress and the track before OpenMenu, then step frames and compare. Expected numbers
// go through P because the HUD writes Persian digits. The derived fixtures add a fixed clock, a
// helper that opens the milestone popup, and a file-backed store that outlives a killed process.
std::string P(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

// A track of steps with the given costs, each paying `coins` coins; a cycle of `cycleSeconds`.
json Track(std::vector<int> costs, int coins = 50, int cycleSeconds = 259200) {
  // Created as an array so that an empty cost list would still be written as [] and not as null.
  json steps = json::array();
  for (int cost : costs)
    steps.push_back({{"cost", cost}, {"rewards", json::array({{{"Type", 0}, {"value", coins}}})}});
  return {{"eventDurationInSeconds", cycleSeconds}, {"steps", steps}};
}

class HomeHudTest : public MainMenuTest {
 protected:
  // Writes a short track with known costs before a menu exists. A test that needs another track
  // calls UseTrack again before it opens the menu.
  void SetUp() override {
    MainMenuTest::SetUp();
    UseTrack(Track({10, 20, 30}));
  }
  void UseTrack(const json& track) {
    // The temporary stream truncates the old file and closes at the end of the statement, so the
    // whole track is on disk when the function returns.
    std::ofstream(_assets / "config" / "LuckyPlantConfig.json") << track.dump();
  }
  // A level's gains waiting as the core game leaves them: the lucky-plant points already counted.
  void Pending(int coins, int stars, int lucky = 0) {
    auto& gains = *MainContainer::PlayerRecentCoreChangedData();
    gains = {true, coins, stars, lucky};
    // The points go into the stored total at once and also into the record, which only tells the
    // HUD how much of that total to animate. With 8 stored and 15 gained, the total is 23 before
    // the menu opens. Call SetPoints before Pending, as the other order would overwrite the gain.
    LuckyPlantProgress::SetPoints(LuckyPlantProgress::Points() + lucky);
    // The store gets the same record as memory, so a restart finds the gains still waiting.
    home::PlayerRecentCoreChangedDataStore::Save(gains);
  }
  // Looked up on each call, because opening another menu replaces the HUD; a pointer kept from an
  // earlier menu would be stale.
  PlayerHomeDataUpdater* Hud() { return MainMenuContainer::PlayerHomeDataUpdater().Get(); }
  core_game::PlayerRecentCoreChangedData& Gains() { return *MainContainer::PlayerRecentCoreChangedData(); }
  std::string CoinText() { return Hud()->coinText->text; }
  std::string StarText() { return Hud()->starText->text; }
  // Frames until `done`, at most `limit` seconds.
  bool RunUntil(const std::function<bool()>& done, double limit = 5) {
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // asked once more for the return value, so it must be repeatable and free of side effects.
    for (double t = 0; t < limit && !done(); t += engine::testkit::Harness::kFrame) h.Step();
    return done();
  }
  // Frames until the HUD has been idle for a moment, closing every claim popup as it comes up.
  void PlayBack(double limit = 15) {
    double idle = 0;
    // A single idle frame is not enough, since a claim popup can follow the playback and set its
    // own coins counting. Any busy frame puts the idle time back to zero. Reaching the limit fails
    // nothing here; the caller's checks have to notice it.
    for (double t = 0; t < limit && idle < 2.5; t += engine::testkit::Harness::kFrame) {
      h.Step();
      if (auto* claim = Active<foundation::ClaimRewardPopup>()) claim->Close();
      idle = Hud()->isWorking() ? 0 : idle + engine::testkit::Harness::kFrame;
    }
  }
};

TEST_F(HomeHudTest, ALevelsStarsAndCoinsArePlayedBackOntoTheTotalsOnce) {
  Data().SetPlayerStar(100);
  Data().SetPlayerCoin(500);
  Pending(20, 3);
  OpenMenu();
  ASSERT_NE(Hud(), nullptr);
  EXPECT_EQ(StarText(), P(100)) << "the totals before the level come first";
  EXPECT_EQ(CoinText(), P(500));

  size_t stars = 0, coins = 0;
  std::vector<std::string> starTexts;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    h.Step();
    // Flying icons are children of the counter's icon, so the highest child count seen is the most
    // that were in the air together.
    stars = std::max(stars, Hud()->starIcon->gameObject().children().size());
    coins = std::max(coins, Hud()->coinIcon->gameObject().children().size());
    // A text is noted only when it differs from the last, which leaves the sequence of values
    // shown. A counter that jumped from 100 to 103 would fail the comparison below.
    if (starTexts.empty() || starTexts.back() != StarText()) starTexts.push_back(StarText());
  }
  EXPECT_EQ(stars, 3u);
  EXPECT_EQ(coins, 5u);
  EXPECT_EQ(starTexts, (std::vector<std::string>{P(100), P(101), P(102), P(103)}));
  EXPECT_EQ(StarText(), P(103));
  EXPECT_EQ(CoinText(), P(520));
  EXPECT_EQ(Data().PlayerStar(), 103);
  EXPECT_EQ(Data().PlayerCoin(), 520);
  // The record must be emptied in memory and in the store; a flag left set in either could credit
  // the same gains again later.
  EXPECT_FALSE(Gains().HasChanged);
  EXPECT_FALSE(home::PlayerRecentCoreChangedDataStore::Load().HasChanged) << "the stored record is empty too";
  EXPECT_TRUE(Hud()->coinIcon->gameObject().children().empty()) << "every icon that flew is gone";

  // Opened again, the menu has nothing to play back and credits nothing more.
  OpenMenu();
  h.RunFor(3);
  EXPECT_EQ(Data().PlayerStar(), 103);
  EXPECT_EQ(Data().PlayerCoin(), 520);
}

TEST_F(HomeHudTest, IconsFlownGrowWithTheGainUpToFive) {
  struct Case {
    int gain;
    size_t icons;
  };
  // The expected counts fit one icon per coin below five, and from five on a quarter of the gain,
  // rounded down and capped at five: 5 / 4 gives 1, 8 / 4 gives 2, 19 / 4 gives 4, 20 / 4 gives 5,
  // and 300 is cut to 5.
  for (Case c : {Case{4, 4}, {5, 1}, {8, 2}, {19, 4}, {20, 5}, {300, 5}}) {
    SCOPED_TRACE(c.gain);
    Pending(c.gain, 0);
    OpenMenu();
    size_t flown = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
      h.Step();
      flown = std::max(flown, Hud()->coinIcon->gameObject().children().size());
    }
    EXPECT_EQ(flown, c.icons);
  }
  // When the second total is not above the first there is nothing to fly, and the count is zero,
  // not negative.
  EXPECT_EQ(PlayerHomeDataUpdater::DetermineCountOfAnimation(10, 10), 0);
  EXPECT_EQ(PlayerHomeDataUpdater::DetermineCountOfAnimation(10, 3), 0);
}

TEST_F(HomeHudTest, WithNothingPendingTheCountersShowTheTotalsAndNothingFlies) {
  Data().SetPlayerStar(7);
  Data().SetPlayerCoin(1200);
  OpenMenu();
  EXPECT_EQ(StarText(), P(7));
  h.RunFor(0.5);
  EXPECT_EQ(CoinText(), P(1200));
  EXPECT_FALSE(Hud()->isWorking());
  EXPECT_TRUE(Hud()->coinIcon->gameObject().children().empty());
}

// Stars spent on a task and coins a claim paid while the playback runs are kept: it adds its gains to
// the totals as they are when it credits.
TEST_F(HomeHudTest, TotalsChangedDuringThePlaybackAreNeitherLostNorUndone) {
  Data().SetPlayerStar(100);
  Data().SetPlayerCoin(500);
  Pending(20, 3);
  OpenMenu();
  // The totals must change after the playback has begun. One that stored its starting totals plus
  // the gains would end at 103 stars and 520 coins; adding to the current totals gives 100 - 60 +
  // 3 = 43 and 500 + 40 + 20 = 560.
  ASSERT_TRUE(RunUntil([this] { return Hud()->isWorking(); }));
  h.RunFor(0.4);
  Data().SetPlayerStar(Data().PlayerStar() - 60);  // a task paid
  Data().SetPlayerCoin(Data().PlayerCoin() + 40);  // a claim credited
  PlayBack();
  EXPECT_EQ(Data().PlayerStar(), 43);
  EXPECT_EQ(Data().PlayerCoin(), 560);
  EXPECT_EQ(StarText(), P(43));
}

// On the first main menu of a launch and on a later one: the popup queue keeps the first menu's
// condition, so it must ask whichever HUD is current.
TEST_F(HomeHudTest, APopupQueuedDuringThePlaybackShowsOnlyAfterIt) {
  for (bool laterMenu : {false, true}) {
    SCOPED_TRACE(laterMenu ? "a later menu" : "the first menu");
    // Opening a menu and leaving its scene makes the next OpenMenu build another HUD, so a popup
    // condition still tied to the earlier one would be asking an object that is gone.
    if (laterMenu) {  // a menu left for another scene first
      OpenMenu();
      h.RunFor(1);
      h.world().scenes().LoadScene("TestBoot");
      h.Frames(3);
    }
    Pending(300, 5);
    OpenMenu();
    ASSERT_TRUE(RunUntil([this] { return Hud()->isWorking(); }));
    MainContainer::PopupManager()->ShowPopup("TextPopup");
    bool shownWhileBusy = false;
    while (Hud()->isWorking()) {
      h.Step();
      // Looked at after the step, so this also covers the frame in which the playback ends: the
      // popup may come up in a later frame at the earliest.
      shownWhileBusy |= Active<foundation::TextPopup>() != nullptr;
    }
    EXPECT_FALSE(shownWhileBusy);
    h.Frames(3);
    EXPECT_NE(Active<foundation::TextPopup>(), nullptr);
    // Clears the popup so that the next round starts with nothing showing or queued.
    MainContainer::PopupManager()->RemoveAllPopups();
    h.Frames(3);
  }
}

TEST_F(HomeHudTest, PointsFillTheStepPayItAndCarryIntoTheNext) {
  struct Case {
    const char* name;
    int step, points, gained;
    int endStep, endPoints, paidSteps;
  };
  // The track costs 10, 20 and 30.
  const Case cases[] = {
      {"8 of 10 plus 15", 0, 8, 15, 1, 13, 1},
      {"the last step wraps to the first", 2, 25, 10, 0, 5, 1},
      {"one level fills two steps", 0, 1, 35, 2, 6, 2},
      {"short of the cost", 0, 2, 5, 0, 7, 0},
  };
  const int costs[] = {10, 20, 30};
  // How the rows come out: 8 + 15 = 23, less 10 leaves 13 in the second step; 25 + 10 = 35, less
  // 30 leaves 5 back in the first; 1 + 35 = 36, less 10 and then 20 leaves 6 in the third; 2 + 5 =
  // 7 stays below 10 and pays nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LuckyPlantProgress::SetActiveStep(c.step);
    LuckyPlantProgress::SetPoints(c.points);
    Data().SetPlayerCoin(1000);
    Pending(0, 0, c.gained);
    OpenMenu();
    PlayBack();
    // The argument is the number of steps, and a stored step outside it reads as 0. With 99 the
    // stored step comes back as it is.
    EXPECT_EQ(LuckyPlantProgress::ActiveStep(99), c.endStep);
    EXPECT_EQ(LuckyPlantProgress::Points(), c.endPoints);
    EXPECT_EQ(Hud()->playerLuckyPlantNumberText->text, P(c.endPoints));
    EXPECT_EQ(Hud()->stepNumberText->text, P(costs[c.endStep]));
    EXPECT_EQ(Data().PlayerCoin(), 1000 + 50 * c.paidSteps) << "each step's coins once";
    EXPECT_FALSE(Gains().HasChanged);
  }
}

TEST_F(HomeHudTest, PointsAlreadyAtTheCostWhenThePageStartsArePaid) {
  LuckyPlantProgress::SetActiveStep(0);
  LuckyPlantProgress::SetPoints(12);
  Data().SetPlayerCoin(0);
  OpenMenu();
  // There is no pending gain here, so the menu's start itself has to notice that 12 points cover
  // the cost of 10, pay the step and carry 2 over.
  EXPECT_TRUE(RunUntil([] { return LuckyPlantProgress::ActiveStep(99) == 1; }));
  EXPECT_EQ(LuckyPlantProgress::Points(), 2);
  PlayBack();
  EXPECT_EQ(Data().PlayerCoin(), 50);
  EXPECT_EQ(CoinText(), P(50)) << "the claimed coins arrived on the counter";
}

// The claim popup waits for the playback that paid it; its coins count up once it is up, and the
// record never carries them, so they reach the total exactly once.
TEST_F(HomeHudTest, AMilestonesCoinsPaidDuringAPlaybackReachTheTotalOnce) {
  LuckyPlantProgress::SetPoints(0);
  Data().SetPlayerCoin(500);
  Pending(20, 1, 12);  // 12 of a 10-point step
  OpenMenu();
  // -1 stands for not seen yet; the other values are frame numbers, so the order of the two events
  // can be compared.
  int playbackEnd = -1, claimShown = -1, claimsShown = 0;
  engine::GameObject* last = nullptr;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    h.Step();
    if (playbackEnd < 0 && !Gains().HasChanged) playbackEnd = frame;
    if (auto* claim = Active<foundation::ClaimRewardPopup>()) {
      // A popup at a new address counts as another showing. It stays open for 150 frames before it
      // is closed, which leaves its coins time to count up.
      if (&claim->gameObject() != last) ++claimsShown, claimShown = frame;
      last = &claim->gameObject();
      if (frame == claimShown + 150) claim->Close();
    }
    EXPECT_TRUE(Gains().Coin == 0 || Gains().Coin == 20) << "the milestone's coins never enter the record";
  }
  EXPECT_GE(claimShown, playbackEnd) << "the claim popup waits for the playback";
  EXPECT_EQ(claimsShown, 1);
  // 500 at the start, 20 from the level and 50 from the milestone.
  EXPECT_EQ(Data().PlayerCoin(), 570);
  EXPECT_EQ(CoinText(), P(570));
  OpenMenu();
  h.RunFor(3);
  EXPECT_EQ(Data().PlayerCoin(), 570);
}

TEST_F(HomeHudTest, AStepsRewardsAndTheMoveOnAreOneStoreCommit) {
  // Exactly the cost is enough to complete a step.
  LuckyPlantProgress::SetPoints(10);
  Data().SetPlayerCoin(0);
  OpenMenu();
  // The start claims the step; run until it has, frame by frame, watching every commit.
  auto& store = dynamic_cast<engine::MemoryPrefs&>(h.world().prefs());
  for (int frame = 0; frame < 120 && LuckyPlantProgress::ActiveStep(99) == 0; ++frame) {
    const int commits = store.commitCount();
    h.Step();
    if (LuckyPlantProgress::ActiveStep(99) == 1) {
      EXPECT_EQ(Data().PlayerCoin(), 50);
      // Reward and step must land in the same commit. With two, a kill between them could leave a
      // step paid but still active, to be paid again, or passed without its reward.
      EXPECT_EQ(store.commitCount(), commits + 1);
    } else {
      EXPECT_EQ(Data().PlayerCoin(), 0) << "paid only with the move on";
    }
  }
  // Shows that the loop ended because the step was claimed and not because its frames ran out.
  EXPECT_EQ(LuckyPlantProgress::ActiveStep(99), 1);
}

TEST_F(HomeHudTest, AnUnplayableTrackIsRefusedForTheBuiltInOne) {
  const json good = Track({4, 6});
  struct Case {
    const char* name;
    json track;
  };
  // Three copies of a playable track, each broken below in a single way, so that a refusal can
  // only come from that one value.
  json noSteps = good, freeStep = good, noCycle = good;
  noSteps["steps"] = json::array();
  freeStep["steps"][1]["cost"] = 0;
  noCycle["eventDurationInSeconds"] = 0;
  const auto type = *online::RemoteConfigClassRegistry::ResolveConfig(LuckyPlantConfig::ClassName);
  const std::string cacheKey = online::RemoteConfigManager::CacheKeyOf(type);
  OpenMenu();
  for (const Case& c : {Case{"no steps", noSteps},
                        {"a step that costs nothing", freeStep},
                        {"a cycle that does not last", noCycle},
                        {"a playable track", good}}) {
    SCOPED_TRACE(c.name);
    // Puts the track where a fetched remote config is cached, which is where Get picks it up.
    foundation::PrefManager::SaveString(cacheKey, c.track.dump());
    engine::LogCapture log;
    auto config = LuckyPlantConfig::Get();
    const bool refused = c.track != good;
    // The two tracks differ in length so that the count tells which one is in use: three steps
    // from SetUp, two from the cached track.
    EXPECT_EQ(config->steps.size(), refused ? 3u : 2u) << "the built-in track of this test's assets";
    EXPECT_EQ(log.Contains("the built-in track is played"), refused);
  }
  // A stored step past the track's end reads as the first.
  h.world().prefs().SetInt(LuckyPlantProgress::ActiveStepKey, 7);
  EXPECT_EQ(LuckyPlantProgress::ActiveStep(2), 0);
  h.world().prefs().SetInt(LuckyPlantProgress::ActiveStepKey, -1);
  EXPECT_EQ(LuckyPlantProgress::ActiveStep(2), 0);
}

TEST_F(HomeHudTest, TheLuckyPlantGroupIsHiddenBelowItsStartLevel) {
  for (int level : {0, 9, 10, 30}) {
    SCOPED_TRACE(level);
    h.world().prefs().SetInt("PlayerScore", level);
    OpenMenu();
    // The start level itself counts: hidden at 9, shown at 10.
    EXPECT_EQ(Hud()->luckyObject->activeSelf(), level >= 10);
  }
}

// Every picture the HUD, its flying icons, the milestone popup and its rows name is there, and the
// shipped track is one the game can play.
TEST_F(HomeHudTest, TheHudAndTheMilestonesFindEveryPictureAndTheShippedTrackPlays) {
  // A separate set of assets, not the test world's, whose track file SetUp has overwritten.
  engine::Assets shipped;
  auto track = shipped.Load<LuckyPlantConfig>(LuckyPlantConfig::Key);
  EXPECT_TRUE(track->IsPlayable());
  EXPECT_GE(track->steps.size(), 5u);
  for (size_t i = 1; i < track->steps.size(); ++i) EXPECT_GT(track->steps[i].cost, track->steps[i - 1].cost);

  // Capturing starts before the menu is built, so complaints made while it loads are seen too.
  engine::LogCapture log;
  h.world().prefs().SetInt("PlayerScore", 12);
  Data().SetPlayerCoin(100);
  Pending(20, 3, 4);
  OpenMenu();
  PlayBack();
  Hud()->OpenLuckyPopUp();
  ASSERT_TRUE(RunUntil([this] {
    auto* popup = Active<home::LuckyPlantPopUpManager>();
    return popup && popup->isSetUp();
  }));
  h.RunFor(3);  // every row's rewards shown
  EXPECT_FALSE(log.Contains("no sprite asset"));
  EXPECT_FALSE(log.Contains("No picture"));
  EXPECT_FALSE(log.Contains("exception in spawned task")) << "a reward cell without its picture";
}

TEST_F(HomeHudTest, TheCoinBarLeadsToTheShop) {
  OpenMenu();
  h.RunFor(0.5);
  engine::testkit::Tap(h, *Hud()->coinButton.Get());
  h.RunFor(1);
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Shop);
}

// The cycle: a fresh player starts one, a return after it ended empties the track once and starts a
// whole new one, and the running timer ends it again.
class LuckyCycleTest : public HomeHudTest {
 protected:
  static constexpr int64_t kNow = 638'000'000'000'000'000;
  // Five seconds in clock ticks; it must match the cycle length given to Track in SetUp.
  static constexpr int64_t kCycle = 5 * home::LuckyPlantButtonActivator::TicksPerSecond;
  void SetUp() override {
    // The device clock is pinned before the base set-up, so everything built from there on reads
    // kNow and the ends of cycles can be compared exactly.
    foundation::TimeManager::SetDeviceClock([] { return kNow; });
    HomeHudTest::SetUp();
    UseTrack(Track({10, 20, 30}, 50, 5));
    // Progress other than zero, so that a reset can be told from no reset.
    LuckyPlantProgress::SetActiveStep(2);
    LuckyPlantProgress::SetPoints(3);
  }
  void TearDown() override {
    HomeHudTest::TearDown();
    // The clock is set through a static function and would otherwise outlive this fixture and
    // reach later tests.
    foundation::TimeManager::SetDeviceClock(nullptr);
  }
  int64_t StoredEnd() {
    return foundation::PrefManager::LoadLong(home::LuckyPlantButtonActivator::LuckyTimerId, 0);
  }
};

TEST_F(LuckyCycleTest, TheFirstHomeScreenStartsACycleAndResetsNothing) {
  OpenMenu();
  // With no end stored, the cycle runs from now, and the absent end must not be taken for one long
  // past: step 2 and its 3 points stay.
  EXPECT_EQ(StoredEnd(), kNow + kCycle);
  EXPECT_TRUE(MainContainer::TimerManager()->HasTimer(home::LuckyPlantButtonActivator::LuckyTimerId));
  EXPECT_EQ(LuckyPlantProgress::ActiveStep(3), 2);
  EXPECT_EQ(LuckyPlantProgress::Points(), 3);
  EXPECT_FALSE(
      foundation::PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey(LuckyPlantProgress::PointsKey))
      << "the track's progress stays out of the key registry";
  EXPECT_FALSE(foundation::PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey(
      LuckyPlantProgress::ActiveStepKey));
}

TEST_F(LuckyCycleTest, AReturnCyclesAfterTheEndResetsOnceAndARunningCycleEndsOnTime) {
  // The cycle ended two and a half cycles ago, or 12.5 seconds. Counting on in whole cycles from
  // that old end would give an end half a cycle from now; the test expects a full one.
  foundation::PrefManager::SaveLong(home::LuckyPlantButtonActivator::LuckyTimerId, kNow - kCycle * 5 / 2);
  OpenMenu();
  EXPECT_EQ(LuckyPlantProgress::ActiveStep(3), 0);
  EXPECT_EQ(LuckyPlantProgress::Points(), 0);
  EXPECT_EQ(StoredEnd(), kNow + kCycle) << "one reset and a whole cycle from now, not the old grid";
  EXPECT_EQ(Hud()->stepNumberText->text, P(10));

  // New progress, so that the second reset shows as well.
  LuckyPlantProgress::SetActiveStep(1);
  LuckyPlantProgress::SetPoints(4);
  auto& clock = *MainContainer::TimeManager();
  // Each call moves the game's clock on by one second while the device clock stays at kNow. Four
  // calls leave one second of the five-second cycle, and the fifth ends it.
  for (int second = 0; second < 4; ++second) clock.SyncTimePerSecond();
  EXPECT_EQ(LuckyPlantProgress::ActiveStep(3), 1) << "not before the end";
  clock.SyncTimePerSecond();
  EXPECT_EQ(LuckyPlantProgress::ActiveStep(3), 0);
  EXPECT_EQ(LuckyPlantProgress::Points(), 0);
  // The next cycle starts where the last one ended, five seconds after kNow, and lasts five more.
  EXPECT_EQ(StoredEnd(), kNow + 2 * kCycle);
  EXPECT_TRUE(MainContainer::TimerManager()->HasTimer(home::LuckyPlantButtonActivator::LuckyTimerId));
}

class LuckyPopupTest : public HomeHudTest {
 protected:
  // Goes through the HUD's button, so the level must be high enough for the lucky-plant group to
  // show. Returns null when no popup is up one frame after the tap. Otherwise it waits up to 480
  // frames for the rows, and hands the popup back even if they are not finished by then.
  home::LuckyPlantPopUpManager* Open() {
    engine::testkit::Tap(h, *Hud()->luckyPlantButton.Get());
    h.Step();
    auto* popup = Active<home::LuckyPlantPopUpManager>();
    if (!popup) return nullptr;
    for (int frame = 0; frame < 60 * 8 && !popup->isSetUp(); ++frame) h.Step();
    return popup;
  }
  static size_t Cells(foundation::RewardDisplayGrid* grid) {
    return grid->rewardsParent->gameObject().children().size();
  }
};

TEST_F(LuckyPopupTest, RowsAreTickedUpToTheActiveStepAndLockedAfterIt) {
  UseTrack(Track({3, 5, 8, 12, 20}));
  LuckyPlantProgress::SetActiveStep(2);
  LuckyPlantProgress::SetPoints(4);
  h.world().prefs().SetInt("PlayerScore", 12);
  OpenMenu();
  h.RunFor(1);
  home::LuckyPlantPopUpManager* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->milestoneButtons().size(), 5u);
  // With step 2 active, rows 0 and 1 are ticked and hide their rewards, row 2 has neither tick nor
  // lock, and rows 3 and 4 are locked but still show what they pay.
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    home::LuckyPlantMilestoneButton* row = popup->milestoneButtons()[i].Get();
    EXPECT_EQ(row->stepCount->text, P(static_cast<int>(i) + 1));
    EXPECT_EQ(row->tickImage->activeSelf(), i < 2);
    EXPECT_EQ(row->lockOverlay->activeSelf(), i > 2);
    EXPECT_EQ(row->rewardsParent->gameObject().activeSelf(), i >= 2);
  }
  const float spacing = popup->content->gameObject().GetComponent<engine::VerticalLayoutGroup>()->spacing;
  EXPECT_FLOAT_EQ(popup->contentHeight(), (spacing + 300) * 3);
  EXPECT_FLOAT_EQ(popup->content->sizeDelta.y, (spacing + 300) * 3);
  EXPECT_EQ(popup->playerLuckyPlantNumberText->text, P(4)) << "a copy of the HUD's bar";
  EXPECT_EQ(popup->stepNumberText->text, P(8));
  EXPECT_EQ(Cells(popup->rewardDisplayGrid.Get()), 1u);

  popup->closeButtons[0]->onClick.Invoke();
  h.RunFor(1);
  EXPECT_EQ(Active<home::LuckyPlantPopUpManager>(), nullptr);
  popup = Open();
  ASSERT_NE(popup, nullptr);
  // Cells left from the first opening would make this two, and a grid that was not filled again
  // would make it zero.
  EXPECT_EQ(Cells(popup->rewardDisplayGrid.Get()), 1u) << "a second opening shows the step's rewards again";
}

TEST_F(LuckyPopupTest, ADoubleTapOrATapWhileItClosesOpensOneMilestonePopup) {
  h.world().prefs().SetInt("PlayerScore", 12);
  OpenMenu();
  h.RunFor(1);
  // The second tap comes before any frame is stepped, when the first popup may not be up yet to
  // cover the button. The empty queue below shows that the tap was dropped, not kept for later.
  engine::testkit::Tap(h, *Hud()->luckyPlantButton.Get());
  engine::testkit::Tap(h, *Hud()->luckyPlantButton.Get());
  h.Frames(2);
  ASSERT_NE(Active<home::LuckyPlantPopUpManager>(), nullptr);
  EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0);
  auto* popup = Active<home::LuckyPlantPopUpManager>();
  ASSERT_TRUE(RunUntil([popup] { return popup->isSetUp(); }, 8));
  popup->closeButtons[0]->onClick.Invoke();
  h.Frames(2);  // its exit animation is under way
  // A request made while the popup is closing is dropped too; had it been queued, the popup would
  // come back once the exit animation ended.
  Hud()->OpenLuckyPopUp();
  EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0);
  h.RunFor(1.5);
  EXPECT_EQ(Active<home::LuckyPlantPopUpManager>(), nullptr) << "closed, and nothing waited behind it";
  Hud()->OpenLuckyPopUp();
  h.Frames(2);
  EXPECT_NE(Active<home::LuckyPlantPopUpManager>(), nullptr) << "once it is gone the bar opens it again";
}

TEST_F(LuckyPopupTest, AnAbsentStepReadsAsTheFirstAndIsStored) {
  h.world().prefs().SetInt("PlayerScore", 12);
  OpenMenu();
  // Removed only after the menu has opened, so that it is the popup that meets the missing key and
  // has to store the first step again.
  h.world().prefs().DeleteKey(LuckyPlantProgress::ActiveStepKey);
  home::LuckyPlantPopUpManager* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->activeStep(), 0);
  EXPECT_TRUE(LuckyPlantProgress::HasActiveStep());
  EXPECT_FALSE(popup->milestoneButtons()[0]->lockOverlay->activeSelf());
  EXPECT_TRUE(popup->milestoneButtons()[1]->lockOverlay->activeSelf());
}

}  // namespace
}  // namespace home_test

namespace home_test {
namespace {

// A game killed part-way through a playback and started again: the gains reach the totals once and
// the milestone the playback crossed is paid once.
class HomeHudKillTest : public HomeHudTest {
 protected:
  // Stands in for a new process: it drops the managers and the cached preferences, then opens the
  // file at _path. The store must be in place before Init, so that whatever loads there comes from
  // the file. Set _path before calling this.
  void Restart() {
    MainContainer::ResetForTests();
    foundation::PrefManager::ResetForTests();
    h.world().SetPrefs(std::make_unique<engine::SqlitePrefs>(_path.string()));
    MainContainer::LoadingManager()->Init();
    // The reset popup manager has lost its link to the scene's display, so it is joined again when
    // the scene has one.
    if (engine::GameObject* display = h.Find("PopupDisplay"))
      MainContainer::PopupManager()->SetPopupPreviewer(display->GetComponent<foundation::PopupPreviewer>());
  }
  std::filesystem::path _path;
};

TEST_F(HomeHudKillTest, AKillDuringThePlaybackCreditsTheGainsAndPaysTheStepOnce) {
  struct Case {
    const char* name;
    // Tells from the HUD alone that the wanted moment has come. In the first case the bar starts
    // at 8 points and passes 9 on its way to the step's cost of 10.
    std::function<bool(PlayerHomeDataUpdater&)> killWhen;
  };
  const Case cases[] = {
      {"while the bar fills",
       [](PlayerHomeDataUpdater& hud) { return hud.playerLuckyPlantNumberText->text == P(9); }},
      {"during the coin count-up",
       [](PlayerHomeDataUpdater& hud) { return !hud.coinIcon->gameObject().children().empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A store of its own for each case: the last case's store is still open here.
    _path = _assets / (std::to_string(&c - cases) + "-prefs.db");
    // The child writes one byte here when it is ready to be killed, so the parent waits for the
    // moment itself and not for a guessed time.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // A separate process is used because SIGKILL lets no destructor or final save run; only what
    // had already reached the file survives.
    const pid_t child = fork();
    if (child == 0) {
      // The child opens its own database connection after the fork, as an SQLite connection must
      // not be carried across one.
      Restart();
      Data().SetPlayerCoin(500);
      Data().SetPlayerStar(100);
      LuckyPlantProgress::SetPoints(8);  // of a 10-point step
      Pending(20, 3, 15);
      OpenMenu();
      const bool reached = RunUntil([&] { return c.killWhen(*Hud()); }, 10);
      // 1 means the moment came and 2 that the wait ran out, so the parent can tell a missed
      // moment from a child that died.
      const char signal = reached ? 1 : 2;
      if (write(ready[1], &signal, 1) != 1) _exit(3);
      // Holds the playback at this point until the signal arrives. The exits here use _exit so
      // that the child never runs the test program's own shutdown.
      pause();
      _exit(0);
    }
    close(ready[1]);  // a child that dies first ends the read
    char signal = 0;
    const ssize_t got = read(ready[0], &signal, 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child before any assertion can leave the test, and makes sure that its hold on the
    // database is gone before the parent opens the same file.
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(signal, 1) << "the child reached the moment to be killed";

    // The parent now starts from what the killed process left in the file.
    Restart();
    EXPECT_TRUE(Gains().HasChanged) << "the stars and coins still wait";
    EXPECT_EQ(Gains().LuckyPlant, 0) << "the points, already counted, are not played again";
    OpenMenu();
    PlayBack();
    EXPECT_EQ(Data().PlayerStar(), 103);
    EXPECT_EQ(Data().PlayerCoin(), 570) << "the level's 20 and the step's 50, each once";
    EXPECT_EQ(LuckyPlantProgress::ActiveStep(99), 1);
    // 8 + 15 = 23 points, less the 10 of the paid step; a second payment or a replay of the gain
    // would change this number.
    EXPECT_EQ(LuckyPlantProgress::Points(), 13);

    // One more start, after a playback that ran to its end, must find nothing left to credit.
    Restart();
    EXPECT_FALSE(Gains().HasChanged);
    OpenMenu();
    PlayBack();
    EXPECT_EQ(Data().PlayerCoin(), 570);
    EXPECT_EQ(LuckyPlantProgress::ActiveStep(99), 1);
  }
}

}  // namespace
}  // namespace home_test
