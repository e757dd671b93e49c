// The profile editor on the real main menu, over a small catalogue: previews, tabs, the price
// confirmation, the purchase with too few and with enough coins, and what a save stores.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/popups/flow_text_popup.h"
#include "home/counters/player_home_data_updater.h"
#include "home/profile/profile_data_button.h"
#include "home/profile/profile_popup.h"
#include "home/profile/verify_purchase_popup.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "tests/home/main_menu_fixture.h"
#include "tests/story/story_fixture.h"

namespace home_test {
namespace {

using home::ProfilePopup;
using home::VerifyPurchasePopup;

// Opens the profile editor over a catalogue of five items, picks avatars and frames as a player
// would, and checks what is charged and stored. The setup writes the catalogue before the menu
// opens, then puts recording analytics in place so that events can be counted by name. A choice in
// the editor is a preview with a price; a save either stores it at once or, when the price is
// above zero, goes through a confirmation that takes the coins. Tests therefore compare the
// editor's own keys and costs with the stored player data, which must not change before a save or
// a confirmed purchase.
class ProfileTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    // Two free avatars and a 300-coin one; a free frame and a 200-coin one.
    std::ofstream(_assets / "config" / "AvatarRepo.json") << R"({
      "_avatars": [{"AddressKey": "Avatar-01", "IsFree": true, "CoinCost": 0},
                   {"AddressKey": "Avatar-02", "IsFree": true, "CoinCost": 0},
                   {"AddressKey": "Avatar-05", "IsFree": false, "CoinCost": 300}],
      "_frames": [{"AddressKey": "Frame-01", "IsFree": true, "CoinCost": 0},
                  {"AddressKey": "Frame-03", "IsFree": false, "CoinCost": 200}]})";
    // Comes after the base setup, which provides the asset folder, and after the catalogue has
    // been written into it.
    OpenMenu();
    // Each recorder is registered under the type of the service it stands in for. The fixture and
    // the wrapper share ownership, so the tests can still read the counts through their own
    // pointers.
    auto wrapper = std::make_shared<online::AnalyticsWrapper>();
    wrapper->AnalyticsServices.push_back({typeid(online::GameAnalyticsService), gameAnalytics});
    wrapper->AnalyticsServices.push_back({typeid(online::FireBaseAnalyticsService), firebase});
    MainContainer::AnalyticsWrapper() = wrapper;
    h.RunFor(1.5);
  }
  // Opens the editor from the HUD's profile button, as a player does.
  ProfilePopup* OpenFromHud() {
    home::PlayerHomeDataUpdater* hud = FindInScene<home::PlayerHomeDataUpdater>();
    // Null stands for a missing HUD, a missing button or an editor that did not become active;
    // callers assert before using it.
    if (!hud || !hud->profileButton) return nullptr;
    engine::testkit::Tap(h, *hud->profileButton);
    h.RunFor(1);
    return Active<ProfilePopup>();
  }
  void TapItem(home::ProfileDataButton* item) {
    // Catches a key for which the editor has no button, before the item is dereferenced.
    ASSERT_NE(item, nullptr);
    engine::testkit::Tap(h, *item->GetButton());
    h.Frames(2);
  }
  void Save(ProfilePopup* popup) {
    engine::testkit::Tap(h, *popup->saveButton);
    // After these two frames the save has had its effect: the confirmation can be found in the
    // scene, or the values are stored.
    h.Frames(2);
  }
  // Looks in the scene and does not ask for the active popup. Null means that no purchase is being
  // asked about.
  VerifyPurchasePopup* Confirmation() { return FindInScene<VerifyPurchasePopup>(); }
  // The locked avatar and the locked frame chosen, their frame's tab opened on the way.
  void ChooseBothLocked(ProfilePopup* popup) {
    TapItem(popup->AvatarButton("Avatar-05"));
    // The frames' list is hidden while the avatars are shown, so its tab has to be opened before a
    // frame can be tapped.
    engine::testkit::Tap(h, *popup->frameTabButton);
    h.Frames(2);
    TapItem(popup->FrameButton("Frame-03"));
  }
  std::vector<std::string> Purchased(bool frames) {
    return frames ? Data().PurchasedFrames() : Data().PurchasedAvatars();
  }

  std::shared_ptr<story_test::RecordingAnalytics> gameAnalytics =
      std::make_shared<story_test::RecordingAnalytics>();
  std::shared_ptr<story_test::RecordingAnalytics> firebase =
      std::make_shared<story_test::RecordingAnalytics>();
};

TEST_F(ProfileTest, TheHudOpensTheEditorOnTheCurrentChoicesWithOneEventNamedAfterTheAvatar) {
  // Stored after the menu has opened, so the editor has to read the current choice when it is
  // opened itself.
  Data().SetPlayerAvatarKey("Avatar-02");
  ProfilePopup* popup = OpenFromHud();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ProfileKey(), "Avatar-02");
  EXPECT_EQ(popup->FrameKey(), "Frame-01") << "no frame stored: the catalogue's first";
  // The event's name is the avatar key alone, and it must reach both services exactly once.
  EXPECT_EQ(gameAnalytics->Count("Avatar-02"), 1);
  EXPECT_EQ(firebase->Count("Avatar-02"), 1);
  EXPECT_EQ(popup->profilePreviewImage->texture->key, "Avatar-02");
  // Locked follows from the catalogue, where this item is not free, and from the player not having
  // bought it. The panel and the price are shown from the same state.
  EXPECT_TRUE(popup->AvatarButton("Avatar-05")->IsLocked());
  EXPECT_TRUE(popup->AvatarButton("Avatar-05")->lockPanel->activeSelf());
  EXPECT_EQ(popup->AvatarButton("Avatar-05")->costText->text, "300");
  EXPECT_FALSE(popup->AvatarButton("Avatar-02")->lockPanel->activeSelf());
  // The check mark sits on the current choice and on no other avatar.
  EXPECT_TRUE(popup->AvatarButton("Avatar-02")->confirmRawImage->activeSelf());
  EXPECT_FALSE(popup->AvatarButton("Avatar-01")->confirmRawImage->activeSelf());
  // The tabs show one list at a time.
  EXPECT_TRUE(popup->profileTabPanel->activeSelf());
  EXPECT_FALSE(popup->frameTabPanel->activeSelf());
  engine::testkit::Tap(h, *popup->frameTabButton);
  h.Frames(2);
  EXPECT_FALSE(popup->profileTabPanel->activeSelf());
  EXPECT_TRUE(popup->frameTabPanel->activeSelf());
}

TEST_F(ProfileTest, AKeyMissingFromTheCatalogueShowsTheFirstItemAndStaysStoredUntilASave) {
  Data().SetPlayerAvatarKey("Avatar-Gone");
  ProfilePopup* popup = OpenFromHud();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ProfileKey(), "Avatar-01");
  EXPECT_TRUE(popup->AvatarButton("Avatar-01")->confirmRawImage->activeSelf());
  engine::testkit::Tap(h, *popup->closeButtons.back());
  h.RunFor(1);
  // The fallback is for display. Closing without a save must not overwrite the stored key, which
  // may be unknown to this catalogue alone.
  EXPECT_EQ(Data().PlayerAvatarKey(), "Avatar-Gone");
  popup = OpenFromHud();
  ASSERT_NE(popup, nullptr);
  // Nothing was tapped before this save, so the item that was shown as the fallback is what gets
  // stored.
  Save(popup);
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerAvatarKey(), "Avatar-01");
}

TEST_F(ProfileTest, APreviewedLockedItemClosedByEitherWayBuysAndStoresNothing) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    // More than the 500 both items cost, so unchanged coins cannot be explained by a lack of them.
    // They are set again for each way of closing.
    Data().SetPlayerCoin(1000);
    ProfilePopup* popup = OpenFromHud();
    ASSERT_NE(popup, nullptr);
    ChooseBothLocked(popup);
    // The price is already known while the item is being previewed, although nothing has been
    // paid.
    EXPECT_EQ(popup->AvatarCost(), 300);
    EXPECT_EQ(popup->FrameCost(), 200);
    if (backKey)
      engine::testkit::PressBack(h);
    else
      engine::testkit::Tap(h, *popup->closeButtons.back());
    h.RunFor(1);
    EXPECT_EQ(Active<ProfilePopup>(), nullptr);
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_EQ(Data().PlayerCoin(), 1000);
    EXPECT_EQ(Data().PlayerAvatarKey(), "Avatar-01");
    EXPECT_EQ(Data().PlayerAvatarFrameKey(), "Frame-01");
    EXPECT_TRUE(Purchased(false).empty());
    EXPECT_TRUE(Purchased(true).empty());
  }
}

TEST_F(ProfileTest, ALockedAvatarAndFrameAskForTheirTotalAndConfirmingPaysWhenTheCoinsSuffice) {
  struct Case {
    int coins;
    bool bought;
  };
  // 450 would pay for either item alone but not for the total of 500, so neither may be bought.
  // The refused case runs first because a purchase would leave both items owned; 600 then leaves
  // 100.
  for (const Case c : {Case{450, false}, Case{600, true}}) {
    SCOPED_TRACE(c.coins);
    Data().SetPlayerCoin(c.coins);
    // The refused case ends on the Shop page, so the second one has to return to Home before it
    // opens the editor.
    Manager()->SetMenuPage(MenuType::Home, 0);
    h.RunFor(0.5);
    ProfilePopup* popup = OpenFromHud();
    ASSERT_NE(popup, nullptr);
    ChooseBothLocked(popup);
    Save(popup);
    VerifyPurchasePopup* confirm = Confirmation();
    ASSERT_NE(confirm, nullptr);
    // The message gives the total in Persian digits: 300 + 200 = 500 coins.
    EXPECT_NE(confirm->message->text.find("کل مبلغ: ۵۰۰ سکه"), std::string::npos) << confirm->message->text;
    engine::testkit::Tap(h, *confirm->confirmButton);
    h.RunFor(1);
    EXPECT_EQ(Active<ProfilePopup>(), nullptr) << "the editor closes either way";
    if (c.bought) {
      EXPECT_EQ(Data().PlayerCoin(), 100);
      EXPECT_EQ(Purchased(false), std::vector<std::string>{"Avatar-05"});
      EXPECT_EQ(Purchased(true), std::vector<std::string>{"Frame-03"});
      EXPECT_EQ(Data().PlayerAvatarKey(), "Avatar-05");
      EXPECT_EQ(Data().PlayerAvatarFrameKey(), "Frame-03");
      EXPECT_EQ(gameAnalytics->Count("Profilepic_Avatar-05"), 1);
      EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Home);
    } else {
      foundation::FlowTextPopup* message = FindInScene<foundation::FlowTextPopup>();
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(message->textComponent->text, ProfilePopup::NotEnoughCoinsText);
      EXPECT_EQ(message->textComponent->color, (engine::Color{1, 0, 0, 1}));
      EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Shop);
      EXPECT_EQ(Data().PlayerCoin(), 450);
      EXPECT_TRUE(Purchased(false).empty());
      EXPECT_EQ(Data().PlayerAvatarKey(), "Avatar-01");
      // Lets the message run its course before the next case begins.
      h.RunFor(2.5);
    }
  }
}

// A double press of save, a double tap of the confirmation and a press of it while it closes pay once.
TEST_F(ProfileTest, CoinsAreTakenOncePerConfirmationHoweverFastTheButtonsArePressed) {
  // Enough for exactly two payments of 500, so a double charge would leave 0 where 500 is
  // expected.
  Data().SetPlayerCoin(1000);
  ProfilePopup* popup = OpenFromHud();
  ASSERT_NE(popup, nullptr);
  ChooseBothLocked(popup);
  // The count is taken with the editor already open and compared as a difference, so the test does
  // not depend on what else the queue holds.
  const int queued = MainContainer::PopupManager()->GetPopUpManagerQueueCount();
  engine::testkit::Tap(h, *popup->saveButton);
  h.Step();
  // Calls the handler directly, because a tap might be caught by the opening confirmation and
  // never reach the save button.
  popup->SavePlayerData();  // a second press while the confirmation opens
  h.Frames(2);
  EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), queued + 1) << "one confirmation";
  VerifyPurchasePopup* confirm = Confirmation();
  ASSERT_NE(confirm, nullptr);
  engine::testkit::Tap(h, *confirm->confirmButton);
  confirm->OnConfirmClicked();  // the same frame
  h.Step();
  // The confirmation may already have gone after this frame, so it is looked up again instead of
  // reusing the pointer.
  if (Confirmation()) Confirmation()->OnConfirmClicked();  // while it animates out
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), 500);
  EXPECT_EQ(gameAnalytics->Count("Profilepic_Avatar-05"), 1);
}

TEST_F(ProfileTest, GoingBackToAnOwnedItemBeforeSavingCostsNothingAndAsksNothing) {
  Data().SetPlayerCoin(1000);
  ProfilePopup* popup = OpenFromHud();
  ASSERT_NE(popup, nullptr);
  TapItem(popup->AvatarButton("Avatar-05"));
  EXPECT_EQ(popup->AvatarCost(), 300);
  EXPECT_EQ(popup->profilePreviewImage->texture->key, "Avatar-05");
  TapItem(popup->AvatarButton("Avatar-02"));
  // The price belongs to the present choice and is not added up: a free avatar after the one for
  // 300 brings it back to 0.
  EXPECT_EQ(popup->AvatarCost(), 0);
  EXPECT_FALSE(popup->AvatarButton("Avatar-05")->confirmRawImage->activeSelf());
  Save(popup);
  // With nothing to pay, the save skips the confirmation and stores directly.
  EXPECT_EQ(Confirmation(), nullptr);
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerAvatarKey(), "Avatar-02");
  EXPECT_EQ(Data().PlayerCoin(), 1000);
}

TEST_F(ProfileTest, TheCallersContinuationRunsOnceTheValuesAreStoredAndBeforeTheEditorCloses) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // The name is stored exactly as typed: empty, in Latin letters, or in Persian with brackets and
  // digits.
  for (const Case& c : {Case{"", ""}, Case{"Kashi", "Kashi"}, Case{"سارا (۲)", "سارا (۲)"}}) {
    SCOPED_TRACE(c.typed);
    bool ran = false;
    ProfilePopup* popup = ProfilePopup::Open([&] {
      ran = true;
      // These checks run inside the continuation, so they see the state at the moment of the call:
      // the values are stored, and the editor is still active and not yet closing.
      EXPECT_EQ(Data().PlayerName(), c.stored);
      EXPECT_EQ(Data().PlayerAvatarKey(), "Avatar-02");
      ProfilePopup* open = Active<ProfilePopup>();
      ASSERT_NE(open, nullptr);
      EXPECT_FALSE(open->IsClosing());
    });
    ASSERT_NE(popup, nullptr);
    h.RunFor(1);
    popup->nameInputField->SetText(c.typed);
    // A free avatar, so the save goes through without a confirmation in between.
    TapItem(popup->AvatarButton("Avatar-02"));
    Save(popup);
    // Checked before further time runs, since the continuation must not wait for the exit
    // animation.
    EXPECT_TRUE(ran);
    h.RunFor(1);
    EXPECT_EQ(Active<ProfilePopup>(), nullptr);
    EXPECT_TRUE(Data().PlayerName() == c.stored);
    // Puts the first avatar back, so that the next case has to store the second one anew and
    // cannot pass on the old value.
    Data().SetPlayerAvatarKey("Avatar-01");
  }
}

}  // namespace
}  // namespace home_test
