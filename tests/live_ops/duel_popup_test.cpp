// The duel's button, popup and flag popups on the headless harness, with the shipped templates.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core_game/end_game/duel_win_lose_observer.h"
#include "core_game/end_game/end_game_notifier.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/rtl_utils.h"
#include "live_ops/bots/bot_manager.h"
#include "live_ops/duel/duel_bar_ui.h"
#include "live_ops/duel/duel_hud_button_handler.h"
#include "live_ops/duel/duel_logic.h"
#include "live_ops/duel/duel_main_popup.h"
#include "live_ops/duel/duel_reward.h"
#include "live_ops/duel/duel_reward_claimer.h"
#include "live_ops/duel/flag_popups.h"
#include "live_ops/duel/opponent_finder_tab_handler.h"
#include "live_ops/duel/result_tab_handler.h"
#include "live_ops/services/live_ops_services.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/render/offscreen_renderer.h"
#include "tests/live_ops/live_ops_fixture.h"

namespace live_ops_test {
namespace {

using foundation::LocalizationUtils;
using live_ops::DuelBarUI;
using live_ops::DuelEventConfig;
using live_ops::DuelLogic;
using live_ops::DuelMainPopup;

// Red's share of the width is held between 0.3 and 0.7 however lopsided the scores are, so neither
// side of the bar vanishes even at 1 : 0.
TEST(DuelBar, SplitsTheWidthBetweenThirtyAndSeventyPercentAndShowsCloseScoresAsHalves) {
  struct Case {
    int red, blue;
    float redShare;
  };
  // The expected shares fit one rule: the leader gets 0.2 + 0.5 × its part of all points, never
  // under half. So 7 : 3 gives 0.2 + 0.35 = 0.55, 100 : 1 gives 0.69505, and 3 : 2 and 6 : 4 land
  // on exactly 0.5. With 0 : 0 there are no points to divide by, and the answer is still a half.
  const Case cases[] = {{0, 0, 0.5f}, {7, 7, 0.5f}, {1, 0, 0.7f},  {0, 1, 0.3f},      {3, 2, 0.5f},
                        {2, 3, 0.5f}, {6, 4, 0.5f}, {7, 3, 0.55f}, {100, 1, 0.69505f}};
  for (const Case& c : cases) {
    const DuelBarUI::Widths w = DuelBarUI::Split(c.red, c.blue, 800);
    // Half a unit of an 800 wide bar may be lost to rounding, but the two parts must add up to the
    // full width so that no gap or overlap shows.
    EXPECT_NEAR(w.red, c.redShare * 800, 0.5f) << c.red << " : " << c.blue;
    EXPECT_NEAR(w.red + w.blue, 800, 0.01f);
  }
}

// Drives the duel through its real button and popups, and reaches below the UI only to set the
// bot's score and to end the duel at will. Each test starts with the event active and its button
// in the bar, but with no duel begun: that takes StartDuel.
class DuelPopupTest : public LiveOpsFixture {
 protected:
  void SetUp() override {
    LiveOpsFixture::SetUp();
    // Gives the Home context a counter that is present but ignores the amounts, so coin payouts
    // can be checked on the player data alone. The registration is static and outlives the test,
    // which is why TearDown replaces it with an empty one.
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {[] { return true; }, [](int) {}});
    Activate();
  }
  void TearDown() override {
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {});
    LiveOpsFixture::TearDown();
  }
  // Also called after a Relaunch to bring the event back. The bars are made before the check so
  // that the button has somewhere to go. A failed ASSERT leaves only this function, so the calling
  // test carries on.
  void Activate() {
    config = h.world().assets().Load<DuelEventConfig>("DuelEventConfig");
    // Without conditions the activation no longer depends on what the shipped asset demands of the
    // player.
    config->Conditions.clear();
    TableLoader::Table()["Duel"] = config;
    Register({"Duel"});
    MakeBars();
    Check();
    ASSERT_TRUE(Model<DuelEventConfig>());
    ASSERT_TRUE(Hud());
  }
  // Null while the event has no button. Open and several tests use the result unchecked, so the
  // event must be active before they run.
  live_ops::DuelHudButtonHandler* Hud() {
    engine::GameObject* button = LiveOps().EventButtonActivator->GetActiveButton(typeid(DuelEventConfig));
    return button ? button->GetComponent<live_ops::DuelHudButtonHandler>() : nullptr;
  }
  // The first component of the kind on an active object, or null.
  template <class T>
  T* Shown() {
    // Depth first, and an inactive object hides its whole subtree, so a component on a closed tab
    // is not found. Loaded scenes are searched before the persistent one, and the first match
    // stops the walk.
    T* found = nullptr;
    // A std::function rather than auto, because the lambda calls itself through the captured name.
    std::function<void(engine::RectTransform&)> walk = [&](engine::RectTransform& t) {
      if (!t.gameObject().activeInHierarchy()) return;
      if (auto* c = t.gameObject().GetComponent<T>()) found = c;
      for (int i = 0; !found && i < t.childCount(); ++i) walk(*t.GetChild(i));
    };
    for (engine::Scene* scene : h.world().scenes().LoadedScenes())
      for (const auto& root : scene->rootObjects())
        if (!found) walk(root->transform());
    for (const auto& root : h.world().scenes().PersistentScene().rootObjects())
      if (!found) walk(root->transform());
    return found;
  }
  DuelMainPopup* Open() {
    // Goes through the button's own click, so opening is tested on the player's path. The 40
    // frames let the opening finish, and the result may be null, so callers assert it themselves.
    Hud()->button->onClick.Invoke();
    h.Frames(40);
    DuelMainPopup* popup = Shown<DuelMainPopup>();
    EXPECT_TRUE(popup && popup->IsSetUp());
    return popup;
  }
  live_ops::OpponentFinderTabHandler& Finder(DuelMainPopup* popup) { return *popup->FinderTabHandler.Get(); }
  // Asks for an opponent and lets the search end: the popup closes and the start rewards are shown.
  void StartDuel() {
    DuelMainPopup* popup = Open();
    ASSERT_TRUE(popup);
    Finder(popup).FindOpponentButton->onClick.Invoke();
    // The template's own search delay is kept here, so 3.5 s has to cover the longest draw and the
    // popup's closing after it.
    h.RunFor(3.5);
    ASSERT_EQ(ActivePopupName(), "ClaimReward");
    // The claim popup must be gone before a test opens the duel again or asks which popup is
    // active.
    CloseActive();
    h.Frames(30);
  }
  // An unset reference counts as inactive, so EXPECT_FALSE(Active(x)) also passes when x is
  // missing.
  static bool Active(const engine::Ref<engine::GameObject>& object) {
    return object.Get() && object.Get()->activeInHierarchy();
  }
  // Ends a level as the core game does, through the notifier, so the points come from the duel's
  // own observer and depend on the current try.
  void Report(bool won) {
    auto& notifier = *MainContainer::EndGameNotifier();
    if (won)
      notifier.NotifyWin<core_game::DuelWinLoseObserver>();
    else
      notifier.NotifyLose<core_game::DuelWinLoseObserver>();
  }
  // Writes into the bot's record, which exists only once a duel has been asked for. Call it after
  // StartDuel, as the pointer is not checked.
  void SetBotScore(int score) {
    live_ops::LiveOpsServices::BotManager()->GetBotScoreRecord(config->botID)->Score = score;
  }
  // Stores the present moment as the participant timer's time and drops the live timer, so no
  // callback runs. The duel then counts as over, but nothing has reacted yet: the next opening of
  // the popup has to notice it.
  void EndDuelNow() {
    PrefManager::SaveLong(config->participantTimerId, Now());
    Timers().RemoveTimer(config->participantTimerId);
  }
  // With KASHI_SHOT_DIR set, the screen as the player sees it, for looking at by eye.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KASHI_SHOT_DIR");
    if (!dir) return;
    platform::OffscreenRenderer renderer(540, 960);
    renderer.Render(h.world());
    renderer.WritePng(std::string(dir) + "/" + name + ".png");
  }

  std::shared_ptr<DuelEventConfig> config;
};

TEST_F(DuelPopupTest, TheSearchTakesItsDrawnTimeInWholeStepsThenTheStartRewardsFollowTheClosedPopup) {
  EXPECT_TRUE(Active(Hud()->NotifIcon)) << "the dot until the player first starts a duel";
  DuelMainPopup* popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Alive("DuelRewardItem"), static_cast<int>(config->winRewards.size())) << "the chest's items";
  auto& finder = Finder(popup);
  EXPECT_TRUE(finder.FindOpponentButton->gameObject().activeSelf());
  EXPECT_FALSE(Active(finder.OpponentFighter));
  // Equal bounds leave nothing to the random draw, which makes the step count below predictable.
  finder.MinFindOpponentDelay = finder.MaxFindOpponentDelay = 0.5f;
  finder.FindOpponentButton->onClick.Invoke();
  // The search is already running, so this tap must change nothing: the decoy count below is that
  // of one search, and the start event is logged once.
  finder.FindOpponentButton->onClick.Invoke();  // a second tap during the search
  EXPECT_FALSE(finder.FindOpponentButton->interactable);
  EXPECT_FALSE(finder.IsFree());
  EXPECT_EQ(finder.CachedProfileCount(), live_ops::OpponentFinderTabHandler::kDecoysPerSearch);
  EXPECT_TRUE(DuelLogic::IsEventRunning(*config)) << "the duel runs from the moment it is asked for";
  EXPECT_TRUE(DuelLogic::HasBotRecord(*config));
  EXPECT_FALSE(Active(Hud()->NotifIcon));
  h.RunFor(0.3);
  Shot("duel_search");
  // Now 0.55 s in and still searching, while at 0.65 s it is done. The end therefore lies near 0.6
  // s: three steps of about 0.2 s, since two would fall short of the 0.5 s delay.
  h.RunFor(0.25);
  EXPECT_FALSE(finder.IsFree()) << "0.5 s takes three whole steps";
  h.RunFor(0.1);
  EXPECT_TRUE(finder.IsFree());
  EXPECT_EQ(finder.SearchSteps(), 3);
  EXPECT_EQ(gameAnalytics->Count("EVE_Duel_Start"), 1);
  EXPECT_EQ(firebase->Count("EVE_Duel_Start"), 1);
  EXPECT_EQ(gameAnalytics->Count("EVE_Duel_Button_Tap"), 1);

  h.Frames(40);
  EXPECT_EQ(Alive("DuelPopup"), 0) << "the popup closes after the search";
  ASSERT_EQ(ActivePopupName(), "ClaimReward");
  EXPECT_FALSE(PrefManager::HasData(DuelLogic::OwedRewardsKey)) << "the start rewards were paid";
  EXPECT_TRUE(PrefManager::LoadBool(DuelLogic::StartedByPlayerKey(), false));
  CloseActive();

  // Reopened: the opponent, the hourglass and the play button.
  popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(Active(Finder(popup).OpponentFighter));
  EXPECT_TRUE(Active(Finder(popup).PlayGame));
  // Active takes a Ref, so the button's plain object is wrapped in one for the call.
  EXPECT_FALSE(Active(engine::Ref<engine::GameObject>(&Finder(popup).FindOpponentButton->gameObject())));
  EXPECT_TRUE(Active(popup->sandWatchTimer));
  // The label holds the nickname after the right-to-left fix, so the expected text has to pass
  // through the same function.
  EXPECT_EQ(popup->botName->text,
            foundation::RtlUtils::FixRtlPersianText(
                live_ops::LiveOpsServices::BotManager()->GetBotProfileData(config->botID)->Nickname));
}

TEST_F(DuelPopupTest, TheRunningDuelShowsBothScoresAndTheBarAndFollowsTheBotsSteps) {
  StartDuel();
  Report(true);  // 10 points at the first try
  SetBotScore(4);
  DuelMainPopup* popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->playerScore->text, LocalizationUtils::ToPersianNumbers("10"));
  EXPECT_EQ(popup->botScore->text, LocalizationUtils::ToPersianNumbers("4"));
  DuelBarUI& bar = *popup->duelBarUI.Get();
  // The bot's score goes first: red is the bot's side of the bar and blue the player's.
  EXPECT_NEAR(bar.redBar->sizeDelta.x, DuelBarUI::Split(4, 10, bar.totalWidth).red, 0.01f);
  Shot("duel_running");
  // The bot's next step reaches the open popup: a programme whose every step sets the score to 77.
  for (live_ops::CycleData& cycle : config->selectedBot->cycleDatas) {
    // Replacing instead of adding makes the result independent of the 4 set above and of how many
    // steps run. The single entry leaves the draw no other choice.
    cycle.ReplacingScoreBot = true;
    cycle.CyclePossibilitiesData = {{77, 1}};
  }
  // Time passes with the popup left open, so the new score can only come from the popup following
  // the bot, not from a fresh setup.
  Advance(7 * 3600);
  EXPECT_EQ(popup->botScore->text, LocalizationUtils::ToPersianNumbers("77"));
}

TEST_F(DuelPopupTest, ADuelThatEndedWhileClosedShowsItsWonResultAtTheNextOpeningAndPaysOnce) {
  StartDuel();
  SetBotScore(2);
  Report(true);
  auto& data = *MainContainer::DataManager();
  // Read after StartDuel, whose start rewards are already in the balance, so that only the win's
  // payout can change it.
  const int coins = data.PlayerCoin();
  EndDuelNow();
  DuelMainPopup* popup = Open();
  ASSERT_TRUE(popup);
  auto& result = *popup->resultTabHandler.Get();
  EXPECT_TRUE(Active(result.winTab));
  EXPECT_FALSE(Active(result.loseTab));
  EXPECT_FALSE(Active(popup->Bars));
  EXPECT_FALSE(Model<DuelEventConfig>()) << "the result ends the event";
  EXPECT_FALSE(DuelLogic::IsEventRunning(*config));
  EXPECT_EQ(gameAnalytics->Count("EVE_Duel_Win"), 1);
  // Gives the scaling of both fighters time to reach its final values.
  h.RunFor(1);
  EXPECT_NEAR(Finder(popup).PlayerFighter->transform().localScale.x, popup->winScale, 0.01f);
  EXPECT_NEAR(Finder(popup).OpponentFighter->transform().localScale.x, popup->loseScale, 0.01f);
  EXPECT_EQ(Finder(popup).OpponentFighter->GetComponent<engine::Image>()->color, popup->loseColor);
  // Siblings are drawn in index order, so the higher index ends up on top.
  EXPECT_GT(Finder(popup).PlayerFighter->transform().GetSiblingIndex(),
            Finder(popup).OpponentFighter->transform().GetSiblingIndex())
      << "the winner is drawn in front";
  Shot("duel_result");
  EXPECT_EQ(data.PlayerCoin(), coins) << "paid by the claim, not before";
  result.WinCloseButton->onClick.Invoke();
  result.WinCloseButton->onClick.Invoke();  // a double tap
  h.Frames(40);
  EXPECT_EQ(Alive("DuelPopup"), 0);
  // The first win reward is taken to be the coins. A second payout from the double tap would add
  // its value twice.
  EXPECT_EQ(data.PlayerCoin(), coins + config->winRewards[0].value) << "once";
  EXPECT_FALSE(PrefManager::HasData(DuelLogic::OwedRewardsKey));
}

TEST_F(DuelPopupTest, AWonDuelClosedByTheGeneralCloseButtonOrLeftByAKillIsPaidExactlyOnce) {
  // Read anew each time: a relaunch makes a new data manager.
  auto coinsNow = [] { return MainContainer::DataManager()->PlayerCoin(); };
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "closed");
    // Showing the result in the first pass ended the event, so the second pass has to start it
    // again and run a check to get its button back.
    if (!Model<DuelEventConfig>()) {
      Activator().StartEvent(config, Now());
      Check();
    }
    StartDuel();
    Report(true);
    const int coins = coinsNow();
    EndDuelNow();
    DuelMainPopup* popup = Open();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(Active(popup->resultTabHandler->winTab));
    if (killed) {
      // Destroying the object skips the popup's close and the claim that goes with it. The reward
      // then survives only as the stored debt, which the claimer of the next launch must find.
      engine::Destroy(&popup->gameObject());  // gone with the process, never closed
      h.Step();
      Relaunch(Now());
      // The main menu of the next launch pays what is owed.
      engine::GameObject::Create("Menu")->AddComponent<live_ops::DuelRewardClaimer>();
      h.Frames(2);
    } else {
      popup->closeButtons[0]->onClick.Invoke();
      // The second tap falls into the closing and must neither pay nor log again.
      popup->closeButtons[0]->onClick.Invoke();
      h.Frames(40);
      // One in all, although the button was tapped twice and StartDuel's popup had closed itself
      // earlier.
      EXPECT_EQ(gameAnalytics->Count("EVE_Duel_Panel_Close"), 1);
    }
    EXPECT_EQ(Alive("ClaimReward"), 1);
    EXPECT_EQ(coinsNow(), coins + config->winRewards[0].value);
    Shown<foundation::ClaimRewardPopup>()->Close();
    h.Frames(40);
    // A further visit to the menu must find nothing owed, whichever way the first payment was
    // made.
    engine::GameObject::Create("MenuAgain")->AddComponent<live_ops::DuelRewardClaimer>();
    h.Frames(2);
    EXPECT_EQ(coinsNow(), coins + config->winRewards[0].value) << "not twice";
  }
}

TEST_F(DuelPopupTest, ALostDuelShowsTheLoseTabAndItsClosePaysNothing) {
  StartDuel();
  SetBotScore(30);
  Report(true);  // 10 against 30
  auto& data = *MainContainer::DataManager();
  const int coins = data.PlayerCoin();
  EndDuelNow();
  DuelMainPopup* popup = Open();
  ASSERT_TRUE(popup);
  auto& result = *popup->resultTabHandler.Get();
  EXPECT_TRUE(Active(result.loseTab));
  EXPECT_FALSE(Active(result.winTab));
  EXPECT_EQ(gameAnalytics->Count("EVE_Duel_Lose"), 1);
  result.LoseCloseButton->onClick.Invoke();
  h.Frames(40);
  EXPECT_EQ(Alive("DuelPopup"), 0);
  EXPECT_EQ(Alive("ClaimReward"), 0);
  EXPECT_EQ(data.PlayerCoin(), coins);
}

TEST_F(DuelPopupTest, ARestartInARunningDuelGoesOnWithTheSameBotProgramme) {
  StartDuel();
  const auto programme = config->selectedBot;
  // One hour later the duel is still running, so the launch has to resume it rather than show a
  // result.
  Relaunch(Now() + 3600 * kSecond);
  config->selectedBot = nullptr;  // a new process holds no programme in memory
  Activate();
  // Activating the event alone does not arm the bot. Opening the popup restores the programme and
  // its timer.
  EXPECT_FALSE(Timers().HasTimer(config->botID)) << "the bot's timer went with the old launch";
  DuelMainPopup* popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_EQ(config->selectedBot, programme);
  EXPECT_TRUE(Timers().HasTimer(config->botID)) << "re-armed";
  EXPECT_TRUE(Active(popup->sandWatchTimer));
}

TEST_F(DuelPopupTest, TheDotStaysHiddenForLaterDuelsOnceThePlayerStartedOne) {
  StartDuel();
  EndDuelNow();
  // The opening shows the result, and that ends the event, so StartEvent below begins a new one.
  Open();
  CloseActive();
  h.Frames(40);
  Activator().StartEvent(config, Now());
  Check();
  ASSERT_TRUE(Hud());
  EXPECT_FALSE(Active(Hud()->NotifIcon));
}

TEST_F(DuelPopupTest, ThePlayButtonDoesNothingWhileThePopupCloses) {
  StartDuel();
  DuelMainPopup* popup = Open();
  ASSERT_TRUE(popup);
  popup->closeButtons[0]->onClick.Invoke();
  // The popup is still on screen during its closing, so the button can be tapped, but it must not
  // enter a level.
  popup->PlayButton->onClick.Invoke();
  h.Frames(40);
  EXPECT_FALSE(MainContainer::CurrentLevelGenerator()) << "no level was entered";
  EXPECT_EQ(Alive("DuelPopup"), 0);
}

TEST_F(DuelPopupTest, TheStartFlagShowsTheNextWinsPointsSlidesInAndOutAndClosesItself) {
  struct Case {
    int loseCount;
    const char* points;
    int title;  // 0 first try, 1 second, 2 third
  };
  // The points fall with the losses, 10, 3, then 1, and stay at the third try's from there on: 5
  // losses show the same points and title as 2.
  for (const Case& c : {Case{0, "10", 0}, Case{1, "3", 1}, Case{2, "1", 2}, Case{5, "1", 2}}) {
    SCOPED_TRACE(c.loseCount);
    PrefManager::SaveInt(DuelLogic::LoseCountKey, c.loseCount);
    MainContainer::PopupManager()->ShowPopup("FlagStartPopUp");
    h.Frames(2);
    auto* flag = Shown<live_ops::FlagStartPopUp>();
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->scoreCount->text, c.points);
    const engine::Ref<engine::GameObject> titles[] = {flag->titleFirstTry, flag->titleSecondTry,
                                                      flag->titleThirdTry};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(titles[i]), i == c.title) << i;
    // The flag moves down into view, so y shrinks by 750. Sliding in for 0.8 s, staying 3 s and
    // sliding out for 0.8 s makes 4.6 s, and the checks fall at about 1, 3.5 and 4.7 s.
    const float top = flag->flagStartPopUp->anchoredPosition.y;
    h.RunFor(1);
    EXPECT_NEAR(flag->flagStartPopUp->anchoredPosition.y, top - 750, 0.5f) << "in after 0.8 s";
    h.RunFor(2.5);
    EXPECT_EQ(Alive("FlagStartPopUp"), 1) << "it stays 3 s";
    h.RunFor(1.2);
    EXPECT_EQ(Alive("FlagStartPopUp"), 0) << "out after 0.8 s more, and closed";
  }
}

TEST_F(DuelPopupTest, TheWinFlagClosesByTheBackKey) {
  MainContainer::PopupManager()->ShowPopup("FlagWinPopUp");
  h.Frames(30);
  ASSERT_TRUE(Shown<live_ops::FlagWinPopUp>());
  h.world().input().QueueKey(engine::KeyCode::Escape, true);
  // The press gets a step of its own before the release is queued, so the popup sees the key go
  // down.
  h.Step();
  h.world().input().QueueKey(engine::KeyCode::Escape, false);
  h.Frames(40);
  EXPECT_EQ(Alive("FlagWinPopUp"), 0);
}

}  // namespace
}  // namespace live_ops_test
