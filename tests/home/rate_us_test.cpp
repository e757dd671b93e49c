// The rate-us prompt on the real main menu: the shortcut while its conditions hold, the popup by itself
// on the periodic levels, the growing stars, rating once for good (the store's comment page or its web
// page), and a back key that changes nothing; and the game binary reaching the popup.
#include <gtest/gtest.h>

#include <string>

#include "home/rate_us/rate_us_button_activator.h"
#include "home/rate_us/rate_us_config.h"
#include "home/rate_us/rate_us_popup.h"
#include "home/widgets/base_menu_popup_button_handler.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/render/png_io.h"
#include "platform/services/app_info/app_info.h"
#include "platform/services/store_intent/store_intent.h"
#include "platform/services/url/url_opener.h"
#include "tests/home/home_app_fixture.h"
#include "tests/home/main_menu_fixture.h"

namespace home_test {
namespace {

using home::RateUsPopup;

// The shipped configuration: offered from level 8 until "RateUs_Done" is stored, by itself at level 10.
constexpr int kOfferedScore = 7;   // level 8
constexpr int kPeriodicScore = 9;  // level 10
constexpr const char* kDoneKey = "RateUs_Done";

class RateUsTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    platform::AppInfo::Set("2.3.4", "test.package");
    platform::UrlOpener::SetShared(&urls);
    platform::StoreIntentLauncher::SetShared(&store);
  }
  void TearDown() override {
    platform::StoreIntentLauncher::SetShared(nullptr);
    platform::UrlOpener::SetShared(nullptr);
    platform::AppInfo::Reset();
    MainMenuTest::TearDown();
  }
  // A new main menu for a player who has won `score` levels, once its popups have had time to come.
  void OpenHome(int score) {
    Data().SetPlayerScore(score);
    OpenMenu();
    h.RunFor(1.5);
  }
  home::BaseMenuPopupButtonHandler* Shortcut() {
    auto* activator = FindInScene<home::RateUsButtonActivator>();
    return activator ? activator->shortcut() : nullptr;
  }
  RateUsPopup* Popup() { return Active<RateUsPopup>(); }
  bool Rated() { return h.world().prefs().HasKey(kDoneKey); }

  platform::FakeUrlOpener urls;
  platform::FakeStoreIntentLauncher store;
};

TEST_F(RateUsTest, TheShortcutComesWhileTheConditionsHoldAndThePopupByItselfOnlyOnThePeriodicLevels) {
  struct Case {
    int score;
    bool shortcut;
    bool popup;
  };
  for (const Case& c : {Case{kOfferedScore - 1, false, false}, Case{kOfferedScore, true, false},
                        Case{kPeriodicScore, true, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.score + 1));
    OpenHome(c.score);
    home::BaseMenuPopupButtonHandler* shortcut = Shortcut();
    EXPECT_EQ(shortcut != nullptr, c.shortcut);
    if (shortcut) {
      EXPECT_EQ(shortcut->gameObject().parent()->name, "RateUsTarget");
      EXPECT_EQ(shortcut->image->texture->key, "RateUsLogo");
    }
    EXPECT_EQ(Popup() != nullptr, c.popup);
  }
}

TEST_F(RateUsTest, ATapOnTheShortcutOpensThePopupAndASecondTapQueuesNoOther) {
  OpenHome(kOfferedScore);
  ASSERT_NE(Shortcut(), nullptr);
  ASSERT_EQ(Popup(), nullptr);
  // Both in one frame, before the popup covers the shortcut.
  engine::testkit::Tap(h, *Shortcut()->button);
  engine::testkit::Tap(h, *Shortcut()->button);
  h.RunFor(0.5);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->rateUsButton.Get(), &Shortcut()->gameObject());
  Popup()->Close();
  h.RunFor(1);
  EXPECT_EQ(Popup(), nullptr) << "a second popup queued by the second tap";
}

TEST_F(RateUsTest, TheStarsGrowOneAfterAnotherFromNothing) {
  OpenHome(kPeriodicScore);
  // Reopened, to watch the stars from their start.
  Popup()->Close();
  h.RunFor(1);
  engine::testkit::Tap(h, *Shortcut()->button);
  h.Frames(2);
  RateUsPopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->stars.size(), 5u);
  auto scale = [&](int star) { return popup->stars[star]->localScale.x; };
  EXPECT_LT(scale(0), 1);
  for (int star = 1; star < 5; ++star) EXPECT_EQ(scale(star), 0);
  h.RunFor(RateUsPopup::StarGrowSeconds + 0.05);
  EXPECT_EQ(scale(0), 1);
  EXPECT_GT(scale(1), 0);
  EXPECT_EQ(scale(2), 0);
  h.RunFor(4 * RateUsPopup::StarGrowSeconds);
  for (int star = 0; star < 5; ++star) EXPECT_EQ(scale(star), 1) << "star " << star + 1;
}

// Rating stores the prompt's switch in one commit and removes the shortcut at once; a second tap while
// the popup closes starts nothing more, and later home screens offer nothing.
TEST_F(RateUsTest, RatingOnceOpensTheCommentPageStoresTheSwitchAndEndsThePromptForGood) {
  OpenHome(kPeriodicScore);
  engine::Ref<RateUsPopup> popup(Popup());
  ASSERT_NE(popup.Get(), nullptr);
  engine::Ref<engine::GameObject> shortcut(&Shortcut()->gameObject());
  engine::testkit::Tap(h, *popup->openLinkButton);
  h.Step();
  ASSERT_NE(popup.Get(), nullptr) << "still closing";
  engine::testkit::Tap(h, *popup->openLinkButton);
  h.Step();
  EXPECT_TRUE(Rated());
  EXPECT_EQ(h.world().prefs().GetInt(kDoneKey, 0), 1);
  EXPECT_EQ(shortcut.Get(), nullptr);
  ASSERT_EQ(store.started.size(), 1u);
  EXPECT_EQ(store.started[0].action, "ACTION_EDIT");
  EXPECT_EQ(store.started[0].data, "myket://comment?id=test.package");
  EXPECT_EQ(store.started[0].package, "ir.mservices.market");
  EXPECT_TRUE(urls.opened.empty());
  h.RunFor(1);
  EXPECT_EQ(Popup(), nullptr);

  OpenHome(kPeriodicScore);
  EXPECT_EQ(Shortcut(), nullptr);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(store.started.size(), 1u);
}

// A phone without the store application, and the desktop, which has none: the store's web page.
TEST_F(RateUsTest, WithoutTheStoreApplicationRatingOpensTheStoresWebPage) {
  auto config = h.world().assets().Load<home::RateUsConfig>(home::RateUsConfig::Key);
  ASSERT_FALSE(config->myketRateUsLink.empty());
  platform::DesktopStoreIntentLauncher desktop;
  store.fails = true;
  for (platform::StoreIntentLauncher* launcher :
       std::initializer_list<platform::StoreIntentLauncher*>{&store, &desktop}) {
    SCOPED_TRACE(launcher == &store ? "no store application" : "the desktop");
    platform::StoreIntentLauncher::SetShared(launcher);
    h.world().prefs().DeleteKey(kDoneKey);
    urls.opened.clear();
    OpenHome(kPeriodicScore);
    ASSERT_NE(Popup(), nullptr);
    engine::testkit::Tap(h, *Popup()->openLinkButton);
    h.RunFor(1);
    EXPECT_EQ(urls.opened, std::vector<std::string>{config->myketRateUsLink});
    EXPECT_TRUE(Rated());
  }
  EXPECT_TRUE(store.started.empty());
}

// Closing without rating changes nothing: the shortcut stays and the popup comes again next time.
TEST_F(RateUsTest, TheBackKeyClosesThePopupStoringNothing) {
  OpenHome(kPeriodicScore);
  ASSERT_NE(Popup(), nullptr);
  engine::testkit::PressBack(h);
  h.RunFor(1);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FALSE(Rated());
  EXPECT_NE(Shortcut(), nullptr);
  EXPECT_TRUE(store.started.empty());
  EXPECT_TRUE(urls.opened.empty());

  OpenHome(kPeriodicScore);
  EXPECT_NE(Popup(), nullptr);
}

// The game binary from a fresh data folder, at the level where the popup comes by itself.
class RateUsAppTest : public HomeAppTest {};

TEST_F(RateUsAppTest, TheGameOpensThePopupOnTheHomeScreenAtItsLevel) {
  ASSERT_EQ(Run("", 520, Shot("rate_us_popup.png"),
                [](engine::SqlitePrefs& prefs) { prefs.SetInt("PlayerScore", kPeriodicScore); }),
            0)
      << Log();
  auto shot = platform::ReadPng(Shot("rate_us_popup.png").string());
  ASSERT_TRUE(shot);
  // The first and the last of the five stars, grown, over the dimmed home screen.
  for (int x : {220, 860}) {
    const uint32_t rgb = Rgb(*shot, x, 975);
    const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    EXPECT_TRUE(r > 200 && g > 120 && g < 210 && b < 110) << std::hex << rgb << " at " << std::dec << x;
  }
  EXPECT_FALSE(engine::SqlitePrefs(Store()).HasKey(kDoneKey)) << "nothing stored before a rating";
}

}  // namespace
}  // namespace home_test
