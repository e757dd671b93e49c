/*
 * Drives the revive offer, lose, exit, win and shop popups as a player would, and checks what each
 * one charges, pays and reports. LoseLevel or WinLevel requests a popup, Settle lets it come up,
 * Active finds it and a tap answers it; the outcome shows in the player's data, the analytics
 * events, the loaded scene and the observer counts in heard. Video results are scripted in the
 * fake ad networks before the button is pressed. Many tests press twice, because a popup must act
 * once even if a second press arrives before it is gone.
 */
#include <gtest/gtest.h>

#include "core_game/end_game/core_game_return_handler.h"
#include "core_game/end_game/observer_callback.h"
#include "core_game/popups/level_exit_popup.h"
#include "core_game/popups/lose_popup.h"
#include "core_game/popups/return_to_game_popup.h"
#include "core_game/popups/shop_popup.h"
#include "core_game/popups/win_popup.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "foundation/popups/text_popup.h"
#include "online/ads/tap_sell_handler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/services/ads/fake_adivery_sdk.h"
#include "platform/services/ads/fake_tap_sell_sdk.h"
#include "platform/services/notifications/fake_notification_service.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

using platform::FakeAdiverySdk;
using platform::FakeTapSellSdk;

constexpr const char* kPlacement = "desktop-rewarded-placement";

// Rewarded videos from the scriptable networks: the first play goes to Adivery.
class PopupTest : public LevelEndTest {
 protected:
  void SetUp() override {
    // The fakes are shared before the base set-up runs, so anything it starts already finds them.
    online::TapSellHandler::ResetForTests();
    platform::TapSellSdk::SetShared(&tapSell);
    platform::AdiverySdk::SetShared(&adivery);
    platform::NotificationService::SetShared(&notifications);
    LevelEndTest::SetUp();
    // The result is dropped: the call is made to bring the manager up on the fake before the
    // placement is marked as loaded.
    MainContainer::AdiveryManager();
    adivery.SetLoaded(kPlacement, true);
  }
  // The base is torn down first, while the fakes are still there to be called. The shared pointers
  // are then cleared, because the fakes are members of the test and die with it.
  void TearDown() override {
    LevelEndTest::TearDown();
    online::TapSellHandler::ResetForTests();
    platform::TapSellSdk::SetShared(nullptr);
    platform::AdiverySdk::SetShared(nullptr);
    platform::NotificationService::SetShared(nullptr);
  }
  // The next video, on whichever network plays it.
  void NextVideo(const std::vector<FakeAdiverySdk::Event>& adiveryEvents,
                 const std::vector<FakeTapSellSdk::ShowEvent>& tapSellEvents) {
    // Both networks get a script, so a test need not know which one plays. Assigning replaces
    // whatever an earlier video left unused.
    adivery.showScripts = {adiveryEvents};
    tapSell.showScripts = {tapSellEvents};
  }
  // Fills the bar once and returns the offer, or null if another popup is active, such as the lose
  // popup after the third offer. The raw pointer is good only while that popup lives, so tests
  // fetch it again after each fill.
  core_game::ReturnToGamePopup* OfferRevive() {
    Level().LoseLevel();
    Settle();
    return Active<core_game::ReturnToGamePopup>();
  }
  core_game::WinPopup* WinMain() {
    PlayMain(0);
    Level().WinLevel();
    Settle();
    return Active<core_game::WinPopup>();
  }

  FakeTapSellSdk tapSell;
  FakeAdiverySdk adivery;
  platform::FakeNotificationService notifications;
};

TEST_F(PopupTest, AfterOneVideoReviveTheVideoButtonIsGoneAndTheCoinButtonCentred) {
  PlayMain(0);
  core_game::ReturnToGamePopup* offer = OfferRevive();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->adButton->gameObject().activeSelf());
  // With both buttons shown they sit 200 to either side of the middle; once the video button is
  // hidden, the coin button moves to 0.
  EXPECT_EQ(offer->adButton->transform().localPosition().x, 200);
  EXPECT_EQ(offer->purchaseButton->transform().localPosition().x, -200);
  NextVideo(FakeAdiverySdk::Watched(), FakeTapSellSdk::Watched());
  Tap(offer->adButton.Get());
  // A level allows one video revive. This count going from 1 to 0 is what separates the next offer
  // from this one.
  EXPECT_EQ(Level().CachedNumberOfRevives, 0);
  EXPECT_TRUE(gameAnalytics->Has("AD_Revive_1"));
  EXPECT_TRUE(gameAnalytics->Has("AD_Revive_success_1"));
  Settle();
  EXPECT_FALSE(MainContainer::PopupManager()->HasActivePopup()) << "play goes on";

  offer = OfferRevive();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->adButton->gameObject().activeSelf());
  EXPECT_EQ(offer->purchaseButton->transform().localPosition().x, 0);
}

TEST_F(PopupTest, ACoinReviveCostsNineHundredAndLeavesTheVideoButton) {
  PlayMain(0);
  Data().SetPlayerCoin(1000);
  core_game::ReturnToGamePopup* offer = OfferRevive();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->costText->text, "۹۰۰");
  EXPECT_EQ(offer->coinText->text, "۱۰۰۰");
  Tap(offer->purchaseButton.Get());
  // The second press comes before Settle, while the offer object still exists. It must neither
  // charge again nor log a second revive.
  Tap(offer->purchaseButton.Get());
  EXPECT_EQ(Data().PlayerCoin(), 100) << "one press, one revive";
  EXPECT_EQ(std::count(gameAnalytics->events.begin(), gameAnalytics->events.end(), "Lvl_CoinRevive_0"), 1);
  Settle();
  offer = OfferRevive();
  ASSERT_NE(offer, nullptr);
  // Paying with coins leaves the video revive unused, so the new offer still shows its button.
  EXPECT_TRUE(offer->adButton->gameObject().activeSelf());
}

TEST_F(PopupTest, TooFewCoinsOpenTheShopAndTheOfferComesBackWithoutUsingOneUp) {
  auto mode = PlayMain(0);
  // One coin short of the price of 900.
  Data().SetPlayerCoin(899);
  core_game::ReturnToGamePopup* offer = OfferRevive();
  ASSERT_NE(offer, nullptr);
  // The first offer has already taken one of the three. The count must still be 2 after the visit
  // to the shop, as the returning offer is not a new one.
  EXPECT_EQ(mode->RemainedTryForReturnToGame(), 2);
  Tap(offer->purchaseButton.Get());
  Settle();
  core_game::ShopPopup* shop = Active<core_game::ShopPopup>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Data().PlayerCoin(), 899);
  // A coin change elsewhere reaches no destroyed offer.
  Data().SetPlayerCoin(899);
  Tap(shop->closeButtons[0].Get());
  Settle();
  offer = Active<core_game::ReturnToGamePopup>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(mode->RemainedTryForReturnToGame(), 2);
  // The offer that came back keeps the level's callbacks: refusing it loses the level.
  Tap(offer->closeButtons[0].Get());
  Settle();
  EXPECT_NE(Active<core_game::LosePopup>(), nullptr);
}

TEST_F(PopupTest, AnUnfinishedVideoRevivesNothingAndBringsTheOfferBackAfterTheMessage) {
  PlayMain(0);
  core_game::ReturnToGamePopup* offer = OfferRevive();
  ASSERT_NE(offer, nullptr);
  NextVideo(FakeAdiverySdk::ClosedEarly(), FakeTapSellSdk::ClosedEarly());
  Tap(offer->adButton.Get());
  Settle();
  auto* message = Active<foundation::TextPopup>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text->text, "ویدیو رو کامل ندیدی!!");
  // The video revive is used up only by a video watched to the end, so the player may try again.
  EXPECT_EQ(Level().CachedNumberOfRevives, 1);
  Tap(message->closeButtons[0].Get());
  Settle();
  // The same popup object comes back from behind the message, not a new offer built in its place.
  EXPECT_EQ(Active<core_game::ReturnToGamePopup>(), offer);
}

TEST_F(PopupTest, TheLosePopupTakesOneHeartAndLeavingTellsOnlyTheWinStreak) {
  AttachObservers();
  PlayMain(0);
  Data().SetPlayerHeart(3);
  core_game::ReturnToGamePopup* offer = OfferRevive();
  ASSERT_NE(offer, nullptr);
  // Neither the full bar nor the offer costs anything; the heart goes when the lose popup comes
  // up, 3 to 2.
  EXPECT_EQ(Data().PlayerHeart(), 3);
  // The back key refuses the offer, which loses the level just as its close button does.
  engine::testkit::PressBack(h);
  h.Frames(2);
  Settle();
  auto* lose = Active<core_game::LosePopup>();
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(Data().PlayerHeart(), 2);
  // The position is read once, up front, because the first press may destroy the popup. The second
  // tap then needs no pointer to it.
  const engine::Vec2 returnAt = engine::testkit::CentreOf(lose->returnButton->gameObject());
  engine::testkit::Tap(h, returnAt);
  engine::testkit::Tap(h, returnAt);
  h.Frames(5);
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  EXPECT_EQ(heard.streakLosses, 1);
  EXPECT_EQ(heard.duelLosses, 0);
  EXPECT_EQ(heard.yaldaLosses, 0);
  EXPECT_EQ(Data().PlayerHeart(), 2);
}

TEST_F(PopupTest, AYaldaLossTellsOnlyTheYaldaObserver) {
  AttachObservers();
  Play<core_game::YaldaLevelGenerator>();
  for (int i = 0; i < 4; ++i) {
    Level().LoseLevel();
    // The first three fills each bring an offer, which is removed unanswered. The fourth brings
    // the lose popup, which has to stay for the checks below.
    if (i < 3) MainContainer::PopupManager()->RemoveAllPopups();
    h.Step();
  }
  Settle();
  auto* lose = Active<core_game::LosePopup>();
  ASSERT_NE(lose, nullptr);
  lose->GoToMenu();
  // No frame runs between GoToMenu and this check, so the observer must be told within the call.
  EXPECT_EQ(heard.yaldaLosses, 1);
  EXPECT_EQ(heard.streakLosses, 0);
  EXPECT_EQ(heard.duelLosses, 0);
}

TEST_F(PopupTest, LeavingCostsAHeartOnlyWhenConfirmedButCountsAsALossWhenOffered) {
  AttachObservers();
  PlayMain(4);
  Data().SetPlayerHeart(5);
  engine::GameObject* back = h.Find("CoreGameCanvas/ReturnButton");
  ASSERT_NE(back, nullptr);
  Tap(back->GetComponent<engine::Button>());
  Settle();
  auto* exit = Active<core_game::LevelExitPopup>();
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->messageText->text, "مطمئنی که می خوای خارج بشی؟");
  // The losses are reported as soon as the confirmation is shown, to the win streak and the duel
  // alike, whereas leaving by the lose popup tells only the streak.
  EXPECT_EQ(heard.streakLosses, 1);
  EXPECT_EQ(heard.duelLosses, 1);
  Tap(exit->closeButtons[0].Get());
  Settle();
  EXPECT_EQ(Data().PlayerHeart(), 5);
  // Declining keeps the level's scene loaded, so the button found above can be pressed again.
  EXPECT_EQ(ActiveSceneName(), "CoreGame");

  Tap(back->GetComponent<engine::Button>());
  Settle();
  exit = Active<core_game::LevelExitPopup>();
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(heard.streakLosses, 2) << "each offer counts again";
  Tap(exit->levelExitButton.Get());
  // A second confirmation must not cost another heart: 5 goes to 4, with one leave event.
  Tap(exit->levelExitButton.Get());
  h.RunFor(1.0);
  EXPECT_EQ(Data().PlayerHeart(), 4);
  EXPECT_EQ(std::count(gameAnalytics->events.begin(), gameAnalytics->events.end(), "Lvl_Leave_4"), 1);
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
}

TEST_F(PopupTest, TheWinPopupIsLeftOnceWhateverIsPressed) {
  AttachObservers();
  core_game::WinPopup* win = WinMain();
  ASSERT_NE(win, nullptr);
  // Return, return again, then a video that pays late: one notification, one load, no late coins.
  adivery.showScripts.clear();
  const engine::Vec2 returnAt = engine::testkit::CentreOf(win->returnToMenuButton->gameObject());
  const engine::Vec2 videoAt = engine::testkit::CentreOf(win->adRewardReturnToMenuButton->gameObject());
  // The Ref turns null when the popup is destroyed, which the raw pointer would not show. The
  // direct LoadMainMenu call below depends on that check.
  engine::Ref<core_game::WinPopup> popup = win;
  engine::testkit::Tap(h, returnAt);
  h.Step();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->HasLeft());
  engine::testkit::Tap(h, returnAt);
  engine::testkit::Tap(h, videoAt);
  h.Step();
  if (popup) popup->LoadMainMenu();
  adivery.EmitClosed(true);
  h.Frames(5);
  EXPECT_EQ(heard.streakWins, 1);
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  // The score is booked by the win itself, while the star reaches the player only after the menu
  // has run for a while.
  EXPECT_EQ(Data().PlayerScore(), 1);
  h.RunFor(3);  // the home HUD plays the gains back
  EXPECT_EQ(Data().PlayerStar(), 1) << "the menu credited the stars";
  EXPECT_EQ(Data().PlayerCoin(), 0);
}

TEST_F(PopupTest, APaidWinVideoAddsThreeHundredPendingCoinsAndLeavesOnce) {
  AttachObservers();
  core_game::WinPopup* win = WinMain();
  ASSERT_NE(win, nullptr);
  NextVideo(FakeAdiverySdk::Watched(), FakeTapSellSdk::Watched());
  const engine::Vec2 returnAt = engine::testkit::CentreOf(win->returnToMenuButton->gameObject());
  engine::Ref<core_game::WinPopup> popup = win;
  // Invoked directly instead of tapped: the scripted video runs to its end inside this call, so
  // the pending coins can be checked before any frame passes.
  win->adRewardReturnToMenuButton->onClick.Invoke();
  EXPECT_EQ(Gains().Coin, 300);
  EXPECT_EQ(Data().PlayerCoin(), 0) << "credited by the home screen";
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->HasLeft()) << "a paid video leads straight to the menu";
  // The video has already left the popup, so this press must not report the win a second time.
  engine::testkit::Tap(h, returnAt);
  h.Frames(5);
  EXPECT_EQ(heard.streakWins, 1);
  EXPECT_TRUE(gameAnalytics->Has("AD_WinBonusCoin_R1"));
  EXPECT_TRUE(gameAnalytics->Has("AD_WinBonusCoin_success_1"));
  EXPECT_EQ(ActiveSceneName(), "MainMenu");
  h.RunFor(3);  // the home HUD plays the gains back
  EXPECT_EQ(Data().PlayerCoin(), 300);
  // The credit moves the coins: the player gains 300 and the pending amount drops to 0, leaving
  // nothing to credit again.
  EXPECT_EQ(Gains().Coin, 0);
}

TEST_F(PopupTest, ADestroyedOwnerIsNeverCalledBackAndTheFirstObserverStays) {
  struct Owner : engine::Component {
    void Heard() { ++count; }
    int count = 0;
  };
  auto& notifier = *MainContainer::EndGameNotifier();
  notifier.NotifyWin<core_game::DuelWinLoseObserver>();  // nobody attached: nothing
  engine::GameObject* first = engine::GameObject::Create("FirstDuelPopup");
  auto* owner = first->AddComponent<Owner>();
  // Of the three callbacks only the last is set, the one a loss runs. It is tied to the owner
  // component, so it can tell when that is gone.
  auto observer = std::make_shared<core_game::DuelWinLoseObserver>(
      nullptr, nullptr, core_game::ObserverCallback(owner, &Owner::Heard));
  notifier.AttachLoseObserver(observer);
  int second = 0;
  // An observer of this type is already attached, so this one is ignored rather than added or
  // swapped in.
  notifier.AttachLoseObserver(
      std::make_shared<core_game::DuelWinLoseObserver>(nullptr, nullptr, [&] { ++second; }));
  notifier.NotifyLose<core_game::DuelWinLoseObserver>();
  EXPECT_EQ(owner->count, 1);
  EXPECT_EQ(second, 0);
  engine::Destroy(first);
  // The step lets the destruction take effect before the next loss is reported.
  h.Step();
  notifier.NotifyLose<core_game::DuelWinLoseObserver>();
  // The first observer keeps its place even with its owner gone: the loss calls nobody, and the
  // second is not moved up.
  EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace levelend_test
