// The home page's play button and the hearts and stars popups on the headless harness.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core_game/level_modes/score_base_level_generator.h"
#include "foundation/clock/time_manager.h"
#include "foundation/hearts/heart_manager.h"
#include "home/play_entry/home_menu_core_game_player.h"
#include "home/play_entry/need_more_heart_popup_handler.h"
#include "home/play_entry/need_more_star_popup.h"
#include "platform/engine/texture.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/outline.h"
#include "platform/engine/ui/text.h"
#include "tests/home/main_menu_fixture.h"

namespace home_test {
namespace {

using home::HomeMenuCoreGamePlayer;
using home::NeedMoreHeartPopupHandler;
using home::NeedMoreStarPopup;
namespace testkit = engine::testkit;

// Plays through the ways from the Home page into a level: the play button, the popup that sells
// hearts and the popup that asks for stars. Each test stores a score, hearts and coins, opens the
// menu on them and then taps buttons or changes the data while a popup is on screen. The outcome
// is read from the active scene's name, the active popup and the stored coins and hearts. Many
// tests press twice or press during an exit animation, since a level start or a payment must
// happen once per popup or button, however the presses fall.
class PlayEntryTest : public MainMenuTest {
 protected:
  void OpenMenuAt(int playerScore, int hearts = 5, int coins = 0) {
    // The data is stored before the menu opens, so the button is already built for this score when
    // it first appears.
    Data().SetPlayerScore(playerScore);
    Data().SetPlayerHeart(hearts);
    Data().SetPlayerCoin(coins);
    OpenMenu();
    h.RunFor(0.5);
    play = FindInScene<HomeMenuCoreGamePlayer>();
    ASSERT_NE(play, nullptr);
  }
  std::string ActiveSceneName() {
    // There may be no active scene, and the empty string then simply matches neither scene name.
    engine::Scene* scene = h.world().scenes().GetActiveScene();
    return scene ? scene->name() : "";
  }
  void TapPlay() {
    testkit::Tap(h, *play->playButton);
    h.Step();
  }
  foundation::HeartManager& Hearts() { return *MainContainer::HeartManager(); }
  // The hearts popup, queued and on screen.
  NeedMoreHeartPopupHandler* OpenHeartsPopup() {
    MainContainer::PopupManager()->ShowPopup(NeedMoreHeartPopupHandler::PopupKey);
    h.RunFor(1);
    // Null when another popup, or none, is active after the second, so callers assert on it.
    return Active<NeedMoreHeartPopupHandler>();
  }

  HomeMenuCoreGamePlayer* play = nullptr;
};

// The score is the number of levels won, so the label names the level after it: score 4 gives
// level 5, written in Persian digits.
struct LabelCase {
  int playerScore;
  std::string label, texture, difficulty;
  float labelY;
};

// Joins the fixture with the parameter source, so the parameterised test can use the same helpers
// as the others.
class PlayButtonLookTest : public PlayEntryTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PlayButtonLookTest, TheButtonShowsTheNextLevelDressedByItsDifficulty) {
  const LabelCase& c = GetParam();
  OpenMenuAt(c.playerScore);
  EXPECT_EQ(play->buttonLevelDataText->text, c.label);
  EXPECT_EQ(play->buttonImage->sprite->key, c.texture);
  EXPECT_EQ(play->buttonLevelTagText->text, c.difficulty);
  // The level text moves up by 25 to make room for a difficulty tag, and stays at 0 when the tag
  // is empty.
  EXPECT_EQ(play->levelTextDataRect->localPosition().y, c.labelY);
  auto* outline = play->buttonLevelDataText->gameObject().GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_GT(outline->effectDistance, 0) << "the level label has its material's outline";
  EXPECT_EQ(play->buttonLevelDataText->color, engine::Color::White());
}

// Covers each look once: level 5 has no tag, level 8 is hard, and levels 20 and 40 share a button
// texture but differ in their tag text.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayButtonLookTest,
    ::testing::Values(LabelCase{4, "مرحله   ۵", "UiMenuButton-3", "", 0},  // the fifth level is a normal one
                      LabelCase{7, "مرحله   ۸", "UiMenuButton-4", "مرحله سخت", 25},
                      LabelCase{19, "مرحله   ۲۰", "UiMenuButton-2", "مرحله خیلی سخت", 25},
                      LabelCase{39, "مرحله   ۴۰", "UiMenuButton-2", "چالش واقعی!!!", 25},
                      // Every one of the 60 levels won: no level to describe.
                      LabelCase{60, HomeMenuCoreGamePlayer::AllLevelsWonText, "UiMenuButton-3", "", 0}));

TEST_F(PlayEntryTest, TheLabelsOutlineFollowsTheDifficulty) {
  OpenMenuAt(7);
  // Score 7 leads to level 8, the hard one from the table above.
  const engine::Color red =
      play->buttonLevelDataText->gameObject().GetComponent<engine::Outline>()->effectColor;
  // The outline is checked loosely, as more red than green, while the tag's text colour is
  // compared exactly.
  EXPECT_GT(red.r, red.g);
  EXPECT_EQ(play->buttonLevelTagText->color, (engine::Color{100 / 255.f, 0, 10 / 255.f, 1}));
}

TEST_F(PlayEntryTest, WithEveryLevelWonATapStaysOnTheMenu) {
  OpenMenuAt(60);
  TapPlay();
  h.RunFor(1);
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  // The check for a remaining level has to come before the check for hearts; in the other order a
  // player without hearts would be offered a refill with nothing left to play.
  EXPECT_EQ(ActivePopup(), nullptr) << "not even the hearts popup";
}

TEST_F(PlayEntryTest, AHeartStartsTheMainModeOnceHoweverFastTheButtonIsTapped) {
  OpenMenuAt(0);
  int coreGameLoads = 0;
  // Adds one for each load of the core game scene and nothing for other scenes.
  h.world().scenes().sceneLoaded = [&](engine::Scene& s) { coreGameLoads += s.name() == "CoreGame"; };
  // Two taps come before a single frame is stepped and a third comes a frame later, so both a
  // repeat within the same frame and one during the scene change are tried.
  testkit::Tap(h, *play->playButton);
  testkit::Tap(h, *play->playButton);
  h.Step();
  TapPlay();
  EXPECT_TRUE(StepUntil([&] { return ActiveSceneName() == "CoreGame"; }));
  // Gives a second load, had one been requested, the time to arrive before the count is read.
  h.RunFor(0.5);
  EXPECT_EQ(coreGameLoads, 1);
  auto& current = MainContainer::CurrentLevelGenerator();
  EXPECT_NE(std::dynamic_pointer_cast<core_game::ScoreBaseLevelGenerator>(current), nullptr);
  // The current generator must be the very object registered under its type, not a new one of the
  // same kind.
  EXPECT_EQ(current, MainContainer::LevelGenerators()[typeid(core_game::ScoreBaseLevelGenerator)]);
}

TEST_F(PlayEntryTest, NoHeartOffersTheHeartsPopupAndUnlimitedHeartsPlayWithoutOne) {
  OpenMenuAt(0, 0);
  TapPlay();
  h.RunFor(1);
  EXPECT_NE(Active<NeedMoreHeartPopupHandler>(), nullptr);
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  Active<NeedMoreHeartPopupHandler>()->Close();
  h.RunFor(1);

  // An end time that lies in the future makes the hearts unlimited. The stored count is still 0,
  // so the tap below can get through on the time alone.
  Data().SetUnlimitedHeartTime(MainContainer::TimeManager()->GetEpochTime() + 600'000'000LL);
  ASSERT_TRUE(Hearts().HasUnlimitedHearts());
  TapPlay();
  EXPECT_TRUE(StepUntil([&] { return ActiveSceneName() == "CoreGame"; }));
}

TEST_F(PlayEntryTest, ThePlayButtonGrowsWhilePressed) {
  OpenMenuAt(0);
  const engine::Vec2 centre = testkit::CentreOf(play->gameObject());
  testkit::Press(h, centre);
  // The pointer is still down here; the growth belongs to the press and not to the click.
  h.RunFor(0.2);
  EXPECT_NEAR(play->transform().localScale.x, 1.05f, 1e-4);
  testkit::Move(h, centre + engine::Vec2{0, 400});  // off the button: no click on release
  testkit::Release(h, centre + engine::Vec2{0, 400});
  h.RunFor(0.2);
  EXPECT_NEAR(play->transform().localScale.x, 1, 1e-4);
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
}

TEST_F(PlayEntryTest, CoinsEqualToTheCostRefillTheHeartsOnceAndLeaveNone) {
  OpenMenuAt(0, 1);
  const int cost = Hearts().HeartRefillCost();
  // With a cost of 0 the test would pass without any payment, so that case is excluded first.
  ASSERT_GT(cost, 0);
  Data().SetPlayerCoin(cost);
  NeedMoreHeartPopupHandler* popup = OpenHeartsPopup();
  ASSERT_NE(popup, nullptr);
  testkit::Tap(h, *popup->purchaseButton);
  // The first tap spends the last coin. If the second were handled as a new purchase it would find
  // 0 coins and turn to the shop, which the check for the Home page at the end rules out.
  testkit::Tap(h, *popup->purchaseButton);
  h.Step();
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), 0);
  EXPECT_EQ(Data().PlayerHeart(), Hearts().MaxHeartCount());
  EXPECT_EQ(ActivePopup(), nullptr);
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Home);
}

TEST_F(PlayEntryTest, ARefillPressedTwiceChargesOnce) {
  OpenMenuAt(0, 1);
  const int cost = Hearts().HeartRefillCost();
  // Three times the cost leaves enough for a second purchase, so a remainder of 2 × cost shows
  // that the repeat was refused and not merely unaffordable.
  Data().SetPlayerCoin(3 * cost);
  NeedMoreHeartPopupHandler* popup = OpenHeartsPopup();
  ASSERT_NE(popup, nullptr);
  // Invokes the handlers directly, without the input system, so both presses run before any frame
  // in which the popup could go away.
  popup->purchaseButton->onClick.Invoke();
  popup->purchaseButton->onClick.Invoke();  // during the exit animation
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), 2 * cost);
}

TEST_F(PlayEntryTest, APressOnAPopupAlreadyClosingNeitherPaysNorPlays) {
  OpenMenuAt(0, 1);
  const int cost = Hearts().HeartRefillCost();
  // Coins for three refills and one heart: either button would have its effect if it were still
  // listened to, so unchanged values mean that the press was ignored.
  Data().SetPlayerCoin(3 * cost);
  int coreGameLoads = 0;
  h.world().scenes().sceneLoaded = [&](engine::Scene& s) { coreGameLoads += s.name() == "CoreGame"; };
  // Each popup's close button, and the button that would pay or play.
  struct Case {
    const char* key;
    // Gives the close button for true and the paying or playing button for false, so one loop can
    // handle two popup types.
    std::function<engine::Button*(engine::GameObject&, bool close)> button;
  };
  const Case cases[] = {
      {NeedMoreHeartPopupHandler::PopupKey,
       [](engine::GameObject& popup, bool close) {
         auto* hearts = popup.GetComponent<NeedMoreHeartPopupHandler>();
         return close ? hearts->closeButtons[0].Get() : hearts->purchaseButton.Get();
       }},
      {NeedMoreStarPopup::PopupKey,
       [](engine::GameObject& popup, bool close) {
         auto* stars = popup.GetComponent<NeedMoreStarPopup>();
         return close ? stars->closeButtons[0].Get() : stars->playGameButton.Get();
       }},
  };
  for (const Case& c : cases) {
    MainContainer::PopupManager()->ShowPopup(c.key);
    h.RunFor(1);
    engine::GameObject* popup = ActivePopup();
    ASSERT_NE(popup, nullptr) << c.key;
    testkit::Tap(h, *c.button(*popup, true));
    // A single frame lets the close begin but leaves the popup active, and the second tap needs
    // that.
    h.Step();
    ASSERT_EQ(ActivePopup(), popup) << c.key << ": in its exit animation";
    testkit::Tap(h, *c.button(*popup, false));
    h.Step();
    h.RunFor(1);
    EXPECT_EQ(ActivePopup(), nullptr) << c.key;
    EXPECT_EQ(Data().PlayerCoin(), 3 * cost) << c.key;
    EXPECT_EQ(Data().PlayerHeart(), 1) << c.key;
    EXPECT_EQ(coreGameLoads, 0) << c.key;
    EXPECT_EQ(ActiveSceneName(), "MainMenu") << c.key;
  }
}

TEST_F(PlayEntryTest, TheStarsPopupStartsOneLevelHoweverFastItsPlayIsTapped) {
  OpenMenuAt(0, 1);
  int coreGameLoads = 0;
  h.world().scenes().sceneLoaded = [&](engine::Scene& s) { coreGameLoads += s.name() == "CoreGame"; };
  MainContainer::PopupManager()->ShowPopup(NeedMoreStarPopup::PopupKey);
  h.RunFor(1);
  auto* stars = Active<NeedMoreStarPopup>();
  ASSERT_NE(stars, nullptr);
  testkit::Tap(h, *stars->playGameButton);
  testkit::Tap(h, *stars->playGameButton);
  h.Step();
  // This tap comes after a frame in which the first two have been handled, and must not start
  // another level.
  testkit::Tap(h, *stars->playGameButton);
  EXPECT_TRUE(StepUntil([&] { return ActiveSceneName() == "CoreGame"; }));
  h.RunFor(0.5);
  EXPECT_EQ(coreGameLoads, 1);
}

TEST_F(PlayEntryTest, CoinsShortOfTheCostTurnToTheShopAndPayNothing) {
  OpenMenuAt(0, 1);
  // One coin below the cost is the nearest amount that must be refused.
  Data().SetPlayerCoin(Hearts().HeartRefillCost() - 1);
  NeedMoreHeartPopupHandler* popup = OpenHeartsPopup();
  ASSERT_NE(popup, nullptr);
  testkit::Tap(h, *popup->purchaseButton);
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), Hearts().HeartRefillCost() - 1);
  EXPECT_EQ(Data().PlayerHeart(), 1);
  EXPECT_EQ(ActivePopup(), nullptr);
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Shop);
}

TEST_F(PlayEntryTest, TheHeartsPopupFollowsTheCountAndClosesWhenTheHeartsAreFull) {
  OpenMenuAt(0, 1);
  NeedMoreHeartPopupHandler* popup = OpenHeartsPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->heartNumberText->text, "۱");
  Data().SetPlayerHeart(2);
  // Read without a frame in between: the popup follows the change of the stored count directly and
  // does not poll it.
  EXPECT_EQ(popup->heartNumberText->text, "۲");
  h.RunFor(1);
  // Two hearts are not yet the full number, so a change of the count alone must not close the
  // popup.
  ASSERT_EQ(Active<NeedMoreHeartPopupHandler>(), popup);
  Data().SetPlayerHeart(Hearts().MaxHeartCount());  // the refill timer ran
  h.RunFor(1);
  EXPECT_EQ(ActivePopup(), nullptr);
}

TEST_F(PlayEntryTest, TheBackKeyClosesEitherPopupAndOpensNoExitPopup) {
  OpenMenuAt(0, 1);
  for (const char* key : {NeedMoreHeartPopupHandler::PopupKey, NeedMoreStarPopup::PopupKey}) {
    MainContainer::PopupManager()->ShowPopup(key);
    h.RunFor(1);
    ASSERT_NE(ActivePopup(), nullptr) << key;
    testkit::PressBack(h);
    h.Step();
    h.RunFor(1);
    EXPECT_EQ(ActivePopup(), nullptr) << key;
    // An empty queue also shows that the same key press did not leave an exit popup waiting its
    // turn.
    EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0) << key;
  }
}

TEST_F(PlayEntryTest, TheStarsPopupPlaysALevelOrHandsOverToTheHeartsPopup) {
  OpenMenuAt(0, 0);
  MainContainer::PopupManager()->ShowPopup(NeedMoreStarPopup::PopupKey);
  h.RunFor(1);
  auto* stars = Active<NeedMoreStarPopup>();
  ASSERT_NE(stars, nullptr);
  testkit::Tap(h, *stars->playGameButton);
  // Two seconds cover both steps, the stars popup going away and the hearts popup coming up in its
  // place.
  h.RunFor(2);
  EXPECT_NE(Active<NeedMoreHeartPopupHandler>(), nullptr) << "no heart: the hearts popup in its place";
  Active<NeedMoreHeartPopupHandler>()->Close();
  h.RunFor(1);

  // One heart is enough for the other branch. The popup is shown and fetched anew, since the first
  // one has gone.
  Data().SetPlayerHeart(1);
  MainContainer::PopupManager()->ShowPopup(NeedMoreStarPopup::PopupKey);
  h.RunFor(1);
  stars = Active<NeedMoreStarPopup>();
  ASSERT_NE(stars, nullptr);
  testkit::Tap(h, *stars->playGameButton);
  EXPECT_TRUE(StepUntil([&] { return ActiveSceneName() == "CoreGame"; }));
}

}  // namespace
}  // namespace home_test
