// The win streak's revive offer after a lost level, with the shipped template.
#include <gtest/gtest.h>

#include "core_game/level_flow/level_manager.h"
#include "core_game/model/game_config.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "live_ops/win_streak/win_streak_lose_block_popup.h"
#include "live_ops/win_streak/win_streak_run.h"
#include "online/ads/tap_sell_handler.h"
#include "platform/engine/ui/button.h"
#include "platform/services/ads/fake_adivery_sdk.h"
#include "platform/services/ads/fake_tap_sell_sdk.h"
#include "platform/render/offscreen_renderer.h"
#include "tests/live_ops/live_ops_fixture.h"

namespace live_ops_test {
namespace {

using live_ops::WinStreakLoseBlockPopup;

// Tests the popup that offers to save a win-streak run after a lost level, for coins or for a
// rewarded video. SetUp installs two scriptable ad networks with a video loaded, and Open shows
// the popup with a chosen number of video revives left. Tests press its buttons and read the
// result from the coin balance, the revive count, the popup that follows and the OnContinue
// counter. An offer made for a run needs SaveInnerStart before Open; without a run the popup
// closes itself.
class WinStreakReviveTest : public LiveOpsFixture {
 protected:
  void SetUp() override {
    // Rewarded videos from the scriptable networks; the first play goes to Adivery.
    online::TapSellHandler::ResetForTests();
    // The fakes go in before the base SetUp, so whatever it builds already finds them.
    platform::TapSellSdk::SetShared(&tapSell);
    platform::AdiverySdk::SetShared(&adivery);
    LiveOpsFixture::SetUp();
    // Called for its effect, the result being unused: the manager should exist before the fake
    // reports a loaded video.
    MainContainer::AdiveryManager();
    adivery.SetLoaded("desktop-rewarded-placement", true);
    // The level's configuration, as the core game loads it.
    core_game::CoreGameServices::GameConfig() = std::make_shared<core_game::GameConfig>();
  }
  // The fakes are members of this fixture and die with it, so the shared pointers are cleared to
  // keep them from dangling into the next test. The base goes first, while its objects can still
  // reach the fakes.
  void TearDown() override {
    LiveOpsFixture::TearDown();
    online::TapSellHandler::ResetForTests();
    platform::TapSellSdk::SetShared(nullptr);
    platform::AdiverySdk::SetShared(nullptr);
  }
  WinStreakLoseBlockPopup* Open(int revivesLeft) {
    // Set before the popup is shown, since the number decides whether the video button appears.
    core_game::CoreGameServices::LevelManager()->CachedNumberOfRevives = revivesLeft;
    auto* popup =
        MainContainer::PopupManager()->ShowPopup<WinStreakLoseBlockPopup>("WinStreakLoseBlockPopup");
    subscription = popup->OnContinue.Subscribe([this] { ++continued; });
    h.Frames(3);
    return popup;
  }
  // Read from the configuration, so the tests follow a changed price.
  int Cost() { return core_game::CoreGameServices::GameConfig()->ReturnToGameCost; }
  foundation::DataManager& Data() { return *MainContainer::DataManager(); }
  int continued = 0;
  foundation::Subscription subscription;
  platform::FakeTapSellSdk tapSell;
  platform::FakeAdiverySdk adivery;
};

TEST_F(WinStreakReviveTest, WithoutARunItClosesAndTheLosePopupFollows) {
  Open(1);
  h.Frames(30);
  EXPECT_EQ(Alive("WinStreakLoseBlockPopup"), 0);
  EXPECT_EQ(ActivePopupName(), "LosePopup");
}

TEST_F(WinStreakReviveTest, ExactlyTheCostRevivesAtZeroCoinsAndADoubleTapPaysOnce) {
  live_ops::WinStreakRun::SaveInnerStart();
  // The boundary case: a balance equal to the price is enough.
  Data().SetPlayerCoin(Cost());
  WinStreakLoseBlockPopup* popup = Open(1);
  popup->purchaseButton->onClick.Invoke();
  popup->purchaseButton->onClick.Invoke();
  h.Frames(30);
  EXPECT_EQ(Data().PlayerCoin(), 0);
  EXPECT_EQ(Alive("WinStreakLoseBlockPopup"), 0);
  // Also rules out a second purchase attempt. After the first tap the balance is 0, and a handled
  // second tap would have opened the shop, as it does for a player one coin short.
  EXPECT_EQ(ActivePopupName(), "") << "back to the level, no lose popup";
  EXPECT_EQ(gameAnalytics->Count("Lvl_CoinRevive_" + std::to_string(Data().PlayerScore())), 1);
}

TEST_F(WinStreakReviveTest, OneCoinShortOpensTheShopThenTheLevelModesOwnReviveOffer) {
  live_ops::WinStreakRun::SaveInnerStart();
  Data().SetPlayerCoin(Cost() - 1);
  WinStreakLoseBlockPopup* popup = Open(1);
  popup->purchaseButton->onClick.Invoke();
  h.Frames(30);
  EXPECT_EQ(Data().PlayerCoin(), Cost() - 1) << "nothing taken";
  EXPECT_EQ(Alive("WinStreakLoseBlockPopup"), 0);
  EXPECT_EQ(ActivePopupName(), "ShopPopup");
  // The lose sequence's return, which shows the level mode's revive offer with its callbacks.
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(Alive("ReturnToGamePopup"), 0) << "no bare revive offer";
}

// While the video plays no other offer can be taken; its reward revives once and uses up one video.
TEST_F(WinStreakReviveTest, AWatchedVideoRevivesOnceAndTheOtherButtonsWaitForIt) {
  live_ops::WinStreakRun::SaveInnerStart();
  Data().SetPlayerCoin(Cost());
  WinStreakLoseBlockPopup* popup = Open(1);
  popup->adButton->onClick.Invoke();  // no script: the video is still playing
  popup->adButton->onClick.Invoke();
  popup->purchaseButton->onClick.Invoke();
  for (auto& close : popup->closeButtons) close->onClick.Invoke();
  h.Frames(10);
  ASSERT_EQ(Alive("WinStreakLoseBlockPopup"), 1);
  // Two taps on the video button, one video started.
  EXPECT_EQ(adivery.shown.size(), 1u);
  EXPECT_EQ(Data().PlayerCoin(), Cost()) << "no coin revive during the video";
  adivery.EmitClosed(true);
  adivery.EmitClosed(true);  // a repeated reward
  h.Frames(30);
  EXPECT_EQ(Alive("WinStreakLoseBlockPopup"), 0);
  EXPECT_EQ(ActivePopupName(), "") << "back to the level, no lose popup";
  // Down from 1 to 0 and not to -1, so the repeated reward was ignored.
  EXPECT_EQ(core_game::CoreGameServices::LevelManager()->CachedNumberOfRevives, 0);
  EXPECT_EQ(Data().PlayerCoin(), Cost());
  EXPECT_EQ(gameAnalytics->Count("Lvl_AdRevive_" + std::to_string(Data().PlayerScore())), 1);
  EXPECT_EQ(gameAnalytics->Count("AD_Revive_success_1"), 1);
  EXPECT_EQ(firebase->Count("AD_Revive_success_1"), 1);
}

TEST_F(WinStreakReviveTest, AVideoClosedEarlyRevivesNothingAndLeavesTheOffersOpen) {
  live_ops::WinStreakRun::SaveInnerStart();
  Data().SetPlayerCoin(Cost());
  WinStreakLoseBlockPopup* popup = Open(1);
  // With a script the fake ends the video by itself, here without a reward; the test above has
  // none and ends it with EmitClosed.
  adivery.showScripts = {platform::FakeAdiverySdk::ClosedEarly()};
  popup->adButton->onClick.Invoke();
  h.Frames(30);
  ASSERT_EQ(Alive("WinStreakLoseBlockPopup"), 1);
  // A video is used up by its reward, not by being started.
  EXPECT_EQ(core_game::CoreGameServices::LevelManager()->CachedNumberOfRevives, 1);
  EXPECT_EQ(gameAnalytics->Count("AD_Revive_success_1"), 0);
  popup->purchaseButton->onClick.Invoke();
  h.Frames(30);
  EXPECT_EQ(Data().PlayerCoin(), 0) << "the coin offer still works after the video";
  EXPECT_EQ(Alive("WinStreakLoseBlockPopup"), 0);
}

TEST_F(WinStreakReviveTest, WithoutVideoRevivesTheCoinButtonIsCentred) {
  live_ops::WinStreakRun::SaveInnerStart();
  // With 0 the coin button stands alone at x = 0; with 2 the buttons sit side by side at -200 and
  // 200. The single run saved above serves both passes.
  for (int revives : {0, 2}) {
    WinStreakLoseBlockPopup* popup = Open(revives);
    h.RunFor(1);
    if (const char* dir = std::getenv("KASHI_SHOT_DIR"); dir && revives) {
      platform::OffscreenRenderer renderer(540, 960);
      renderer.Render(h.world());
      renderer.WritePng(std::string(dir) + "/win_streak_revive.png");
    }
    EXPECT_EQ(popup->adButton->gameObject().activeSelf(), revives > 0);
    EXPECT_EQ(popup->purchaseButton->transform().localPosition().x, revives > 0 ? -200.f : 0.f);
    if (revives) {
      EXPECT_EQ(popup->adButton->transform().localPosition().x, 200.f);
    }
    // The popup has to be gone before the next pass opens another, and `popup` must not be used
    // after these frames.
    popup->Close();
    h.Frames(30);
  }
}

}  // namespace
}  // namespace live_ops_test
