/*
 * Plays small levels in the real core-game scene and works the powerup buttons by tapping them,
 * then checks tile states, the stock, the button texts, popups and analytics. The fixture first
 * loads a boot scene whose popup display outlives scene changes, and sets the player's score and
 * stock; a test then adjusts these, starts a level with Play and lets time run between taps. Saved
 * preferences are shared by all tests, so they are cleared before and after each one. How long a
 * test runs the clock matters, because presses are ignored while a powerup is at work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_game/cache_bar/cache_tile_manager.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/popups/powerup_purchase_popup.h"
#include "core_game/popups/shop_popup.h"
#include "core_game/powerups/plus_one_view.h"
#include "core_game/powerups/power_up_handler.h"
#include "core_game/powerups/powerup_purchase_config.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "core_game/tile_bar/tile_bar_view.h"
#include "foundation/clock/time_manager.h"
#include "foundation/clock/time_tracking_controller.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/popups/preview_popup.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/time_span_wrapper.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/game_analytics_service.h"
#include "platform/engine/event_system.h"
#include "platform/engine/scene.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "tests/core_game/core_game_scene_fixture.h"
#include "tests/shared/recording_analytics.h"

namespace {
using namespace core_game;
using namespace core_game::testing_support;
using foundation::CoreGameContainer;
using foundation::MainContainer;

// Short names for the lists given to FreeTiles. Tests then refer to a tile by its index in that
// list: in A, A, B, index 2 is the B.
constexpr TileType A = TileType::Cup, B = TileType::Jar, C = TileType::Crown;

// The core-game scene with the boot scene's popup display and clock, and a player who starts each
// test with three of every powerup, past every powerup's start level.
class PowerUpHandlerTest : public CoreGameSceneTest {
 protected:
  // Preferences are cleared before anything else so that no stock, score or preview flag from an
  // earlier test is read. Score and stock are set last, as the starting point that tests and
  // derived fixtures change before calling Play.
  void SetUp() override {
    foundation::PrefManager::ResetForTests();
    content::RegisterGameContent(h.world());
    h.world().scenes().Register("TestBoot", 9, [](engine::Scene&) {
      engine::GameObject* display = engine::GameObject::Create("PopupDisplay");
      display->AddComponent<foundation::PopupPreviewer>();
      display->AddComponent<foundation::PopupManagementController>();
      display->AddComponent<foundation::TimeTrackingController>();
      // The display has to survive the change from the boot scene to the core game, or there would
      // be nothing to show popups there.
      engine::DontDestroyOnLoad(display);
    });
    h.world().scenes().LoadScene("TestBoot");
    h.Step();
    MainContainer::TimerManager()->Init();
    // Past the shipped start levels of all four powerups.
    Data().SetPlayerScore(20);
    SetCounts(3);
  }
  void TearDown() override { foundation::PrefManager::ResetForTests(); }

  // Runs Initialize on every access, so data can be set before a level starts. The tests count on
  // repeated calls keeping earlier values: SetCounts alone goes through here four times.
  foundation::DataManager& Data() const {
    auto& data = *MainContainer::DataManager();
    data.Initialize();
    return data;
  }
  void SetCounts(int count) {
    Data().SetPlayerCacheFromBarPowerup(count);
    Data().SetPlayerCacheFromGamePowerup(count);
    Data().SetPlayerMagnetPowerup(count);
    Data().SetPlayerPlusOnePowerup(count);
  }
  // Looked up afresh on each call, so it finds the current handler after a scene has been
  // reloaded. The result is dereferenced unchecked, so a level must be running.
  PowerUpHandler& Handler() const {
    return *h.Find("CoreGameCanvas/PowerupButtons/PowerUpHandler")->GetComponent<PowerUpHandler>();
  }
  // Taps and runs one frame, enough for the immediate effect of a press but not for its animation.
  // A failed ASSERT leaves only this helper, and the calling test carries on.
  void Press(const engine::Ref<engine::Button>& button) {
    ASSERT_NE(button.Get(), nullptr);
    engine::testkit::Tap(h, *button.Get());
    h.Step();
  }
  // Waits 0.7 seconds after each tap, so the tiles go to the bar one after another in the order
  // given.
  void TapAndSettle(const std::vector<int>& tiles) {
    for (int i : tiles) {
      TapFree(i);
      h.RunFor(0.7);
    }
  }
  TileState FreeState(int i) const { return State(FreeCell(i).x, FreeCell(i).y); }
  TileBarManager& Bar() const { return *CoreGameContainer::TileBarManager(); }
  // Read from the running level's config, where the plus-one makes its change.
  int TileBarSize() const { return CoreGameContainer::ActiveLevelConfig()->TileBarSize; }
  // The buttons and popups show Persian digits, so expected numbers go through the same
  // conversion.
  static std::string Persian(int value) {
    return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
  }
  template <class T>
  T* Active() {
    // The result is null both when no popup is open and when the open one is of another kind, so a
    // null check on one type does not prove the screen is empty.
    engine::GameObject* popup = MainContainer::PopupManager()->GetAtivePopup();
    return popup ? popup->GetComponent<T>() : nullptr;
  }
  void Settle() { h.RunFor(1.0); }
  // Gives the purchase popup a press leads to, or null if none is up after a second.
  PowerupPurchasePopup* Offer(const engine::Ref<engine::Button>& button) {
    Press(button);
    Settle();
    return Active<PowerupPurchasePopup>();
  }
  // Runs two frames only, so a popup may still be playing its exit afterwards; tests that need it
  // gone call Settle as well.
  void TapPopupButton(const engine::Ref<engine::Button>& button) {
    engine::testkit::Tap(h, *button.Get());
    h.Frames(2);
  }
};

// One take-back press: how many tiles it asks for, which tiles were tapped first, which must end
// up cached, and the stock left out of three.
struct TakeBackCase {
  const char* name;
  int cacheFromBarSize;
  std::vector<int> taps;  // into A A B B C C
  std::vector<int> parked;
  int countAfter;
};

class TakeBackTest : public PowerUpHandlerTest, public ::testing::WithParamInterface<TakeBackCase> {};

TEST_P(TakeBackTest, TakesTheLastTilesBackAndIsChargedOnlyWhenTheBarHadThemAll) {
  const TakeBackCase& c = GetParam();
  LevelConfig level = FreeTiles({A, A, B, B, C, C});
  // Set on the local level before Play, since this is how many tiles one press asks for.
  level.CacheFromBarSize = c.cacheFromBarSize;
  Play(level);
  TapAndSettle(c.taps);
  Press(Handler().cacheFromBarBtn);
  h.RunFor(0.5);
  // All six tiles are checked, so a tile cached by mistake fails as surely as one left behind.
  for (int i = 0; i < 6; ++i) {
    const bool parked = std::find(c.parked.begin(), c.parked.end(), i) != c.parked.end();
    EXPECT_EQ(FreeState(i) == TileState::Cached, parked) << i;
    if (parked) {
      EXPECT_TRUE(Tile(FreeCell(i).x, FreeCell(i).y)->GetTileActiveness()) << i;
    }
  }
  EXPECT_EQ(Data().PlayerCacheFromBarPowerup(), c.countAfter);
  EXPECT_EQ(Handler().cacheFromBarNumberText->text, Persian(c.countAfter));
  EXPECT_FALSE(Handler().IsBusy());
}

// A press that asks for two with one in the bar still moves that one, but the stock stays at 3.
// When the bar holds enough, the last ones tapped go back and the stock drops to 2: after tapping
// 0, 1, 2, asking for two moves 1 and 2. An empty bar moves and costs nothing.
INSTANTIATE_TEST_SUITE_P(PowerUpHandler, TakeBackTest,
                         ::testing::Values(TakeBackCase{"TwoAskedOneInTheBar", 2, {0}, {0}, 3},
                                           TakeBackCase{"OneAskedFromAAB", 1, {0, 1, 2}, {2}, 2},
                                           TakeBackCase{"TwoAskedFromAAB", 2, {0, 1, 2}, {1, 2}, 2},
                                           TakeBackCase{"EmptyBar", 1, {}, {}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PowerUpHandlerTest, AHookOrMagnetThatMovesNothingCostsNothing) {
  Play(FreeTiles({A, A, A}));
  // The three A's make a set and clear, which leaves neither the hook nor the magnet anything to
  // move.
  TapAndSettle({0, 1, 2});
  Press(Handler().cacheFromGameBtn);
  h.RunFor(2);
  Press(Handler().magnetFromGameBtn);
  h.RunFor(2);
  EXPECT_EQ(Data().PlayerCacheFromGamePowerup(), 3);
  EXPECT_EQ(Data().PlayerMagnetPowerup(), 3);
  EXPECT_FALSE(Handler().IsBusy());
}

TEST_F(PowerUpHandlerTest, EveryPressIsIgnoredWhileTheHookFlies) {
  Play(FreeTiles({A, A, A, B, B, B, C, C, C}));
  // Puts one tile in the bar so that the take-back would have something to do if its press got
  // through.
  TapAndSettle({0});
  Press(Handler().cacheFromGameBtn);
  ASSERT_TRUE(Handler().IsBusy());
  Press(Handler().cacheFromBarBtn);
  Press(Handler().magnetFromGameBtn);
  Press(Handler().plusOneBtn);
  // A second hook press during the flight is dropped, not queued: after three seconds the stock is
  // 2 and tile 5 is still on the board.
  Press(Handler().cacheFromGameBtn);
  EXPECT_EQ(FreeState(0), TileState::Collected) << "the take-back did not act";
  // Still seven slots, so the plus-one press was ignored as well.
  EXPECT_EQ(TileBarSize(), 7);
  h.RunFor(3);
  EXPECT_FALSE(Handler().IsBusy());
  // One hook of three tiles: the last three placed, one press charged.
  for (int i : {6, 7, 8}) EXPECT_EQ(FreeState(i), TileState::Cached) << i;
  EXPECT_EQ(FreeState(5), TileState::PlacedInGame);
  EXPECT_EQ(Data().PlayerCacheFromGamePowerup(), 2);
  EXPECT_EQ(Data().PlayerCacheFromBarPowerup(), 3);
  EXPECT_EQ(Data().PlayerMagnetPowerup(), 3);
  EXPECT_EQ(Data().PlayerPlusOnePowerup(), 3);
  EXPECT_EQ(Handler().cacheFromGameNumberText->text, Persian(2));

  Press(Handler().cacheFromBarBtn);
  EXPECT_EQ(FreeState(0), TileState::Cached) << "pressed once the hook is over";
}

TEST_F(PowerUpHandlerTest, PressesAreIgnoredDuringTheMagnetAndTheHalfSecondAfterIt) {
  Play(FreeTiles({A, A, A, B, B, B}));
  // Leaves one A and one B in the bar, each two short of a set.
  TapAndSettle({0, 3});
  Press(Handler().magnetFromGameBtn);
  Press(Handler().cacheFromBarBtn);
  // Steps frame by frame until the magnet is charged, so that the next presses fall right at the
  // start of the half-second after it. The limit of 300 frames ends the loop if the charge never
  // comes, and the ASSERT below reports that.
  for (int frame = 0; frame < 300 && Data().PlayerMagnetPowerup() == 3; ++frame) h.Step();
  ASSERT_EQ(Data().PlayerMagnetPowerup(), 2);
  // With an A and a B both waiting, the magnet completed the B's; tile 0 stays in the bar for the
  // take-back presses that follow.
  for (int i : {3, 4, 5}) EXPECT_EQ(FreeState(i), TileState::Matched) << i;
  // The set of B has gone; the half-second after the magnet still holds every button.
  Press(Handler().cacheFromBarBtn);
  Press(Handler().cacheFromGameBtn);
  EXPECT_EQ(FreeState(0), TileState::Collected);
  EXPECT_EQ(Data().PlayerCacheFromBarPowerup(), 3);
  EXPECT_EQ(Data().PlayerCacheFromGamePowerup(), 3);
  h.RunFor(0.5);
  EXPECT_FALSE(Handler().IsBusy());
  Press(Handler().cacheFromBarBtn);
  EXPECT_EQ(FreeState(0), TileState::Cached);
  EXPECT_EQ(Data().PlayerCacheFromBarPowerup(), 2);
}

TEST_F(PowerUpHandlerTest, PlusOneGivesAnEighthSlotForTheRestOfTheLevelOnce) {
  // Nine tiles of nine kinds, so no set can form and the bar only fills up.
  Play(FreeTiles({A, B, C, TileType::Moon, TileType::Sun, TileType::Star, TileType::Ring, TileType::Pearl,
                  TileType::Bucket}));
  // Holding the pointer keeps this config readable after the level has been left, for the last
  // check of the test.
  std::shared_ptr<LevelConfig> level = CoreGameContainer::ActiveLevelConfig();
  EXPECT_EQ(level->TileBarSize, 7);
  // The bar shows one well a slot, each where its slot's tile lands.
  auto shownWells = [] {
    // Collects the positions of the active wells only; an inactive one has no slot at the moment.
    std::vector<engine::Vec2> at;
    for (const auto& well : CoreGameContainer::TileBarView()->slotWells)
      if (well && well->gameObject().activeInHierarchy()) at.push_back(well->localPosition());
    return at;
  };
  // Works out the expected positions with TileBarView's own formula and the config's steps, so the
  // wells are held to where tiles land and not to fixed numbers.
  auto slotsOf = [](int count) {
    const GameConfig& config = *CoreGameContainer::GameConfig();
    std::vector<engine::Vec2> at;
    for (int slot = 0; slot < count; ++slot)
      at.push_back(TileBarView::SlotPosition(slot, config.tileBarXStep, config.TileBarOffset,
                                             CoreGameContainer::ActiveLevelConfig()->CreateTileBarSize));
    return at;
  };
  EXPECT_EQ(shownWells(), slotsOf(7));
  Press(Handler().plusOneBtn);
  // The second press must do nothing: the bar stops at 8, not 9, and the stock at 2, not 1.
  Press(Handler().plusOneBtn);
  EXPECT_EQ(level->TileBarSize, 8);
  EXPECT_EQ(shownWells(), slotsOf(8)) << "the plus-one's eighth well";
  EXPECT_EQ(Data().PlayerPlusOnePowerup(), 2) << "one use a level";
  EXPECT_EQ(Handler().plusOneNumberText->text, Persian(2));
  // Gives the used button time to shrink away.
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(Handler().plusOneBtn->transform().localScale.x, 0);
  EXPECT_FALSE(Handler().PlusOneHasPressHandling());

  TapAndSettle({0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(mode->losses, 0) << "seven tiles in an eight-slot bar";
  // The eighth tile fills the widened bar with no set in it, and that is the loss.
  TapAndSettle({7});
  EXPECT_EQ(mode->losses, 1);
  EXPECT_EQ(level->TileBarSize, 8);

  // Leaving the level gives the level its seven slots back.
  h.world().scenes().LoadScene("TestBoot");
  h.Frames(2);
  EXPECT_EQ(level->TileBarSize, 7);
}

TEST_F(PowerUpHandlerTest, AnUnlimitedWindowWidensTheBarUntilItEndsThenThePlusOneWorksAgain) {
  const int64_t now = MainContainer::TimeManager()->GetEpochTime();
  // Time is counted in ticks, so the window ends five seconds from now. It is set before Play so
  // that the level starts inside it.
  Data().SetUnlimitedPlusOneTime(now + 5 * foundation::TimeSpan::TicksPerSecond);
  Play(FreeTiles({A, A, A}));
  PlusOneView& view = *Handler().plusOneView.Get();
  EXPECT_TRUE(view.HasUnlimitedPlusOne());
  EXPECT_EQ(TileBarSize(), 8);
  EXPECT_FALSE(Handler().PlusOneHasPressHandling());
  // The bar is already at eight slots, so this press must neither widen it further nor cost
  // anything.
  Press(Handler().plusOneBtn);
  EXPECT_EQ(Data().PlayerPlusOnePowerup(), 3);
  // Four of the five seconds have gone: near the end the badge shrinks to nothing and the
  // count-down takes its place.
  h.RunFor(4);
  EXPECT_FLOAT_EQ(view.unlimitedParent->localScale.x, 0) << "the badge gave way";
  EXPECT_FLOAT_EQ(view.timerText->transform().localScale.x, 1) << "to the count-down";
  EXPECT_FALSE(view.timerText->text.empty());

  // 6.5 seconds in all, past the end of the window, so the extra slot is taken back.
  h.RunFor(2.5);
  EXPECT_EQ(TileBarSize(), 7);
  // The button needs a moment to grow back before it accepts presses.
  h.RunFor(1.2);
  EXPECT_FLOAT_EQ(Handler().plusOneBtn->transform().localScale.x, 1);
  EXPECT_TRUE(Handler().PlusOneHasPressHandling());
  // Now the player's own stock is used: eight slots again, and 3 becomes 2.
  Press(Handler().plusOneBtn);
  EXPECT_EQ(TileBarSize(), 8);
  EXPECT_EQ(Data().PlayerPlusOnePowerup(), 2);
}

TEST_F(PowerUpHandlerTest, LeavingWithTheWindowPendingLeavesNoTimerBehind) {
  const int64_t now = MainContainer::TimeManager()->GetEpochTime();
  // A full minute, so the window cannot run out by itself during the test and the timer is still
  // pending when the level is left.
  Data().SetUnlimitedPlusOneTime(now + 60 * foundation::TimeSpan::TicksPerSecond);
  Play(FreeTiles({A, A, A}));
  // Without this check the last one would pass even if no timer had ever been started.
  ASSERT_TRUE(MainContainer::TimerManager()->HasTimer(PlusOneView::kUnlimitedPlusOneTimer));
  h.world().scenes().LoadScene("TestBoot");
  h.Frames(2);
  EXPECT_FALSE(MainContainer::TimerManager()->HasTimer(PlusOneView::kUnlimitedPlusOneTimer));
}

class PowerupPurchaseTest : public PowerUpHandlerTest {
 protected:
  // Reads the price from the same config the popup loads, so the tests hold when prices change.
  int Price(PowerupType type) {
    auto config = h.world().assets().Load<PowerupPurchaseConfig>(PowerupPurchasePopup::kConfigKey);
    return config->PowerupPurchaseModels.at(type).Price;
  }
};

TEST_F(PowerupPurchaseTest, ExactlyThePriceBuysThreeAndThePowerupCanBeUsedAtOnce) {
  const int price = Price(PowerupType::CacheFromBarPowerup);
  Data().SetPlayerCacheFromBarPowerup(0);
  // Exactly enough: the purchase must go through and leave 0 coins.
  Data().SetPlayerCoin(price);
  Play(FreeTiles({A, A, A}));
  TapAndSettle({0});
  PowerupPurchasePopup* offer = Offer(Handler().cacheFromBarBtn);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Type(), PowerupType::CacheFromBarPowerup);
  EXPECT_EQ(offer->costText->text, Persian(price));
  EXPECT_EQ(offer->coinText->text, Persian(price));
  EXPECT_NE(offer->powerupImage->texture, nullptr);
  EXPECT_EQ(FreeState(0), TileState::Collected) << "an empty stock only offers";

  // A second tap while the popup plays its exit buys nothing more.
  TapPopupButton(offer->purchaseButton);
  // The popup may already be gone after two frames, so it is tapped again only if still active. A
  // second purchase would show in the coins or the stock below.
  if (PowerupPurchasePopup* closing = Active<PowerupPurchasePopup>()) TapPopupButton(closing->purchaseButton);
  Settle();
  EXPECT_EQ(Data().PlayerCoin(), 0);
  EXPECT_EQ(Data().PlayerCacheFromBarPowerup(), 3);
  EXPECT_EQ(Handler().cacheFromBarNumberText->text, Persian(3));
  EXPECT_EQ(Active<PowerupPurchasePopup>(), nullptr);

  // The bought stock works in the same level without a restart: tile 0 goes back and 3 becomes 2.
  Press(Handler().cacheFromBarBtn);
  EXPECT_EQ(FreeState(0), TileState::Cached);
  EXPECT_EQ(Data().PlayerCacheFromBarPowerup(), 2);
}

TEST_F(PowerupPurchaseTest, TooFewCoinsLeadToTheShopAndTheSameOfferComesBack) {
  const int price = Price(PowerupType::CacheFromGamePowerup);
  Data().SetPlayerCacheFromGamePowerup(0);
  // One coin short, the closest a purchase can come and still be refused.
  Data().SetPlayerCoin(price - 1);
  Play(FreeTiles({A, A, A}));
  PowerupPurchasePopup* offer = Offer(Handler().cacheFromGameBtn);
  ASSERT_NE(offer, nullptr);
  TapPopupButton(offer->purchaseButton);
  Settle();
  auto* shop = Active<ShopPopup>();
  ASSERT_NE(shop, nullptr);
  // The way into the shop is saved under this exact key; with any other spelling the lookup would
  // give the empty default.
  EXPECT_EQ(foundation::PrefManager::LoadString("Shop_Entrnace_Type", ""), "PowerupBtn");
  // The refused purchase must take no coins and give no stock.
  EXPECT_EQ(Data().PlayerCoin(), price - 1);
  EXPECT_EQ(Data().PlayerCacheFromGamePowerup(), 0);

  // Coins bought in the shop show on the offer that comes back after it.
  Data().SetPlayerCoin(price + 50);
  TapPopupButton(shop->closeButtons[0]);
  Settle();
  // Fetched again, since the earlier pointer belongs to a popup that closed when the shop opened.
  offer = Active<PowerupPurchasePopup>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Type(), PowerupType::CacheFromGamePowerup);
  EXPECT_EQ(offer->coinText->text, Persian(price + 50));
  // Changes the coins while the popup is open; its text has to follow without being reopened.
  Data().SetPlayerCoin(price + 100);
  EXPECT_EQ(offer->coinText->text, Persian(price + 100)) << "the coin text follows changes made elsewhere";
  TapPopupButton(offer->purchaseButton);
  Settle();
  // The balance was the price plus 100, so 100 is left.
  EXPECT_EQ(Data().PlayerCoin(), 100);
  EXPECT_EQ(Data().PlayerCacheFromGamePowerup(), 3);
  EXPECT_EQ(Handler().cacheFromGameNumberText->text, Persian(3));
  EXPECT_EQ(Active<PowerupPurchasePopup>(), nullptr);
}

TEST_F(PowerupPurchaseTest, ClosingTheOfferBuysNothing) {
  Data().SetPlayerMagnetPowerup(0);
  Data().SetPlayerCoin(5000);
  Play(FreeTiles({A, A, A}));
  PowerupPurchasePopup* offer = Offer(Handler().magnetFromGameBtn);
  ASSERT_NE(offer, nullptr);
  TapPopupButton(offer->closeButtons[0]);
  Settle();
  EXPECT_EQ(Active<PowerupPurchasePopup>(), nullptr);
  EXPECT_EQ(Data().PlayerCoin(), 5000);
  EXPECT_EQ(Data().PlayerMagnetPowerup(), 0);
}

// Holds pointers to members of the handler, so one loop can run the same checks on each locked
// button, picture and label.
struct LockCase {
  const char* name;
  PowerupType type;
  engine::Ref<engine::Button> PowerUpHandler::*button;
  engine::Ref<engine::RawImage> PowerUpHandler::*picture;
  engine::Ref<engine::Text> PowerUpHandler::*label;
};

// Level 6: the take-back (from 3) is open, the hook (from 6) opens now, the magnet (10) and plus one
// (14) are still locked.
class StartLevelTest : public PowerUpHandlerTest {
 protected:
  // Runs after the base set-up and replaces its values: a score of 5 puts the player on level 6,
  // and the empty stock makes any open powerup answer a press with an offer. Elsewhere is an empty
  // scene to leave the level for, as loading TestBoot again would create another popup display.
  void SetUp() override {
    PowerUpHandlerTest::SetUp();
    h.world().scenes().Register("Elsewhere", 10, [](engine::Scene&) {});
    Data().SetPlayerScore(5);
    SetCounts(0);
  }
};

TEST_F(StartLevelTest, BelowItsStartLevelAPowerupShowsTheLockAndIgnoresPresses) {
  Play(FreeTiles({A, A, A}));
  const std::vector<LockCase> locked{
      {"magnet", PowerupType::MagnetPowerup, &PowerUpHandler::magnetFromGameBtn,
       &PowerUpHandler::magnetRawImage, &PowerUpHandler::magnetNumberText},
      {"plus one", PowerupType::PlusOnePowerup, &PowerUpHandler::plusOneBtn, &PowerUpHandler::plusOneRawImage,
       &PowerUpHandler::plusOneNumberText}};
  // Loaded by the handler's own key, so the pictures can be compared with the very same texture.
  auto lock = h.world().assets().Load<engine::Texture>(PowerUpHandler::kLockTextureKey);
  Settle();
  ASSERT_NE(Active<foundation::PreviewPopup>(), nullptr) << "the hook's preview";
  // The hook's preview is cleared away first, or the checks in the loop would find it instead of
  // what a press brought up.
  MainContainer::PopupManager()->RemoveAllPopups();
  for (const LockCase& c : locked) {
    PowerUpHandler& handler = Handler();
    EXPECT_FALSE(handler.IsUnlocked(c.type)) << c.name;
    EXPECT_EQ((handler.*c.picture)->texture, lock) << c.name;
    // The label's parent is hidden too, not just the number, so a locked button shows no count at
    // all.
    EXPECT_FALSE((handler.*c.label)->transform().parent()->gameObject().activeSelf()) << c.name;
    // The stock is zero, so an open powerup would show an offer here. No popup therefore means the
    // lock stopped the press.
    Press(handler.*c.button);
    Settle();
    EXPECT_EQ(MainContainer::PopupManager()->GetAtivePopup(), nullptr) << c.name << ": not even an offer";
  }
  EXPECT_EQ(TileBarSize(), 7);
  EXPECT_TRUE(Handler().IsUnlocked(PowerupType::CacheFromBarPowerup));
  EXPECT_TRUE(Handler().IsUnlocked(PowerupType::CacheFromGamePowerup));
  EXPECT_NE(Handler().cacheFromBarRawImage->texture, lock);
  EXPECT_TRUE(Handler().cacheFromBarNumberText->transform().parent()->gameObject().activeSelf());
  // Open and out of stock: the press offers a pack.
  EXPECT_NE(Offer(Handler().cacheFromGameBtn), nullptr);
}

TEST_F(StartLevelTest, APowerupIsPresentedOnceAtItsStartLevelAndUsableThere) {
  // One hook in stock, so the press below uses it instead of leading to an offer.
  Data().SetPlayerCacheFromGamePowerup(1);
  Play(FreeTiles({A, A, A, B, B, B}));
  Settle();
  auto* preview = Active<foundation::PreviewPopup>();
  ASSERT_NE(preview, nullptr);
  // The subtitle is the Persian word for hook, which tells this preview from those of the other
  // powerups.
  EXPECT_EQ(preview->subTitle->text, "قلاب");
  // The flag is saved when the preview is shown; it is what must hold back a second one later in
  // the test.
  EXPECT_TRUE(foundation::PrefManager::LoadBool("PowerupPreview_CacheFromGamePowerup", false));
  TapPopupButton(preview->closeButtons[0]);
  Settle();
  EXPECT_EQ(MainContainer::PopupManager()->GetAtivePopup(), nullptr) << "one preview: only the hook is new";

  Press(Handler().cacheFromGameBtn);
  h.RunFor(3);
  EXPECT_EQ(Data().PlayerCacheFromGamePowerup(), 0);
  // The hook takes the last three placed, the B's.
  for (int i : {3, 4, 5}) EXPECT_EQ(FreeState(i), TileState::Cached) << i;

  // The same level again: no second preview.
  h.world().scenes().LoadScene("Elsewhere");
  h.Frames(2);
  // Loads the scene by name, so the level starts again with the preferences saved the first time.
  h.world().scenes().LoadScene("CoreGame");
  h.Step();
  Settle();
  EXPECT_EQ(MainContainer::PopupManager()->GetAtivePopup(), nullptr);
  EXPECT_TRUE(Handler().IsUnlocked(PowerupType::CacheFromGamePowerup));
}

using RecordingAnalytics = shared_test::RecordingAnalytics;

TEST_F(PowerUpHandlerTest, EachPowerupReportsItsUseWithTheMainProgress) {
  auto analytics = std::make_shared<RecordingAnalytics>();
  auto wrapper = std::make_shared<online::AnalyticsWrapper>();
  // Files the recorder under the game analytics service's type, so events meant for that service
  // are counted here. The wrapper is in the container before Play starts the level.
  wrapper->AnalyticsServices.push_back({typeid(online::GameAnalyticsService), analytics});
  MainContainer::AnalyticsWrapper() = wrapper;
  LevelConfig level = FreeTiles({A, A, A, B, B, B});
  // Two tiles a press, matching the two tapped below, so a single take-back should report twice.
  level.CacheFromBarSize = 2;
  Play(level);
  TapAndSettle({0, 3});
  Press(Handler().cacheFromBarBtn);
  h.RunFor(0.5);
  Press(Handler().cacheFromGameBtn);
  h.RunFor(3);
  Press(Handler().magnetFromGameBtn);
  h.RunFor(3);
  Press(Handler().plusOneBtn);
  // The ending 20 is the score from SetUp. The take-back counts once for each of its two tiles and
  // the hook once for each of its three lifts, while the magnet and the plus-one count once a
  // press.
  EXPECT_EQ(analytics->Count("P_Reverse_Used_20"), 2) << "one a tile";
  EXPECT_EQ(analytics->Count("P_Hook_Used_20"), 3) << "one a lift";
  EXPECT_EQ(analytics->Count("P_Magnet_Used_20"), 1);
  EXPECT_EQ(analytics->Count("P_PlusOne_Used_20"), 1);
}

}  // namespace
