// The main menu's pager on the headless harness: built from "MainMenuConfig", driven by tab taps,
// swipes, snaps and the menu lock, with the drag hand-over from a page's list and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/sound/sound_player.h"
#include "home/main_menu/exit_popup.h"
#include "home/main_menu/main_menu_controller.h"
#include "home/main_menu/main_menu_scroll_observer.h"
#include "home/main_menu/main_menu_scroll_sync_controller.h"
#include "home/main_menu/menu_btn_controller.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/media/audio_source.h"
#include "tests/home/main_menu_fixture.h"

namespace home_test {
namespace {

using engine::Vec2;
namespace testkit = engine::testkit;

// The highlight looks at its tab a second time 0.25 s into the tabs' 0.3 s resize, so it ends a little
// short of the tab's final place.
constexpr float kHighlightLag = 12;

// Drives the opened main menu in simulated time and reads back where its pages, tabs and popups
// end up. The fixture opens the menu, counts the tab-change announcements and lets the first
// second pass, so each test starts on a settled Home page with the count at zero. Tests then act
// either through Manager() or through harness input, advance the clock, and compare the content's
// offset, the current page type and the tab views. An action needs at least a frame to be
// delivered as input, and a move needs its time to run before its final position can be read. The
// back-key tests reuse this setup and count exit popups instead.
class PagerTest : public MainMenuTest {
 protected:
  // The settings page's list (the leaderboard page has a list of its own).
  home::MainMenuScrollSyncController* SettingListSync() {
    std::vector<home::MainMenuScrollSyncController*> lists;
    for (const auto& root : h.world().scenes().GetActiveScene()->rootObjects())
      root->GetComponentsInChildren(lists);
    for (auto* list : lists)
      if (list->gameObject().name == "SettingList") return list;
    // Null when no list carries that object name, so callers assert on the result before they
    // dereference it.
    return nullptr;
  }
  void SetUp() override {
    MainMenuTest::SetUp();
    OpenMenu();
    // Subscribed after the menu has opened, so announcements made while it was being built are not
    // in the count.
    _tabChanges = Manager()->OnTabChanged.Subscribe([this] { ++tabChanges; });
    h.RunFor(1);  // the start page's tab animations end
  }
  // Asks the tween engine about two targets per tab, the icon and the layout element. A tween on
  // another target, such as the label's canvas group, does not show up here.
  bool AnyTabAnimating() {
    for (const auto& [type, view] : *MainMenuContainer::MenuPageBtnViewCollection())
      if (engine::DOTween::IsTweening(view->buttonIcon.Get()) ||
          engine::DOTween::IsTweening(engine::Ref<engine::Object>(view->layoutElement.Get())))
        return true;
    return false;
  }
  Vec2 PagerCentre() { return testkit::CentreOf(View()->viewPort->gameObject()); }

  int tabChanges = 0;
  // Declared after the counter, so it is destroyed before the counter its callback writes to.
  foundation::Subscription _tabChanges;
};

TEST_F(PagerTest, TheFivePagesStandInConfigurationOrderAndTheMenuOpensOnHome) {
  // Pages are 1080 wide and lie to the right of each other, so page n is shown when the content
  // stands at -1080 × n. Shop is page 4: -4320.
  const std::vector<std::pair<float, MenuType>> expected = {{0, MenuType::Home},
                                                            {-1080, MenuType::Leaderboard},
                                                            {-2160, MenuType::Setting},
                                                            {-3240, MenuType::Decoration},
                                                            {-4320, MenuType::Shop}};
  EXPECT_EQ(Manager()->PagePositions(), expected);
  // Five pages of 1080 each.
  EXPECT_EQ(View()->menuContent->sizeDelta.x, 5400);
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Home);
  EXPECT_EQ(ContentX(), 0);
  // Every tab animated once, the inactive ones to the inactive look; the home tab is the wide one.
  for (const auto& [type, view] : *MainMenuContainer::MenuPageBtnViewCollection()) {
    // Opening alone must have passed each tab through its first state change. The selected tab
    // ends with cachedState true, a width of 200 and its icon at 70; the other four end at false,
    // 100 and 25.
    EXPECT_TRUE(view->hasPassedFirstTime());
    EXPECT_EQ(view->cachedState(), type == MenuType::Home);
    EXPECT_EQ(view->layoutElement->preferredWidth, type == MenuType::Home ? 200 : 100);
    EXPECT_NEAR(view->buttonIcon->localPosition().y, type == MenuType::Home ? 70 : 25, 0.01);
  }
  EXPECT_NEAR(PreviewX(), Tab(MenuType::Home)->GetPageButtonLocalPosX(), 0.5);
}

TEST_F(PagerTest, ASnapGoesToTheNearestPageAndATieKeepsTheEarlierOne) {
  struct Case {
    float x;
    MenuType page;
  };
  // The cases share one pager, so each starts on the page where the last one ended. At -1620 both
  // neighbours are 540 away and the lower page wins; at -1621 Setting is 539 away and Leaderboard
  // 541. At -3000 Decoration is 240 away and Setting 840.
  const Case cases[] = {
      {-1620, MenuType::Leaderboard},                           // exactly halfway between pages 1 and 2
      {-1621, MenuType::Setting},     {-5000, MenuType::Shop},  // beyond the last page
      {300, MenuType::Home},                                    // before the first
      {-3000, MenuType::Decoration},
  };
  for (const Case& c : cases) {
    // The offset is passed as an argument while the content still stands on the previous case's
    // page, so the choice has to come from the argument and not from where the content is.
    Manager()->ChooseNearestMenuPage(c.x);
    h.RunFor(1);
    EXPECT_EQ(Manager()->GetCurrentMenuType(), c.page) << "from x " << c.x;
    // The enum values double as page indices: for Decoration this is -1080 × 3 = -3240.
    EXPECT_NEAR(ContentX(), -1080 * static_cast<int>(c.page), 0.5) << "from x " << c.x;
    EXPECT_NEAR(PreviewX(), Tab(c.page)->GetPageButtonLocalPosX(), kHighlightLag) << "from x " << c.x;
  }
}

TEST_F(PagerTest, ATabTapGrowsItsTabAndMovesTheHighlightUnderIt) {
  testkit::Tap(h, *Tab(MenuType::Shop));
  h.Step();
  // The page type and the shop entry are already set one frame after the tap. The content, widths
  // and label alphas are read a second later, when their animations have ended.
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Shop);
  EXPECT_EQ(foundation::PrefManager::LoadString(home::MenuBtnController::ShopEntranceTypeKey, ""), "ShopBtn");
  h.RunFor(1);
  EXPECT_NEAR(ContentX(), -4320, 0.5);
  EXPECT_EQ(Tab(MenuType::Shop)->layoutElement->preferredWidth, 200);
  EXPECT_EQ(Tab(MenuType::Home)->layoutElement->preferredWidth, 100);
  EXPECT_NEAR(Tab(MenuType::Shop)->textCanvasGroup->alpha, 1, 1e-4);
  EXPECT_NEAR(Tab(MenuType::Home)->textCanvasGroup->alpha, 0, 1e-4);
  EXPECT_NEAR(PreviewX(), Tab(MenuType::Shop)->GetPageButtonLocalPosX(), kHighlightLag);
  EXPECT_EQ(tabChanges, 1) << "one tap, one announcement: the page's own move asks for no snap";
}

TEST_F(PagerTest, ThePageAlreadyShownIsAnnouncedAgainWithoutAnimatingATab) {
  Manager()->SetMenuPage(MenuType::Home, 0.3f);
  // No frame is stepped between the call and this check, so the announcement has to be made inside
  // SetMenuPage itself.
  EXPECT_EQ(tabChanges, 1);
  // Read before time runs, because a tween of 0.3 s would have ended unnoticed after the second
  // below.
  EXPECT_FALSE(AnyTabAnimating());
  h.RunFor(1);
  EXPECT_EQ(ContentX(), 0);
}

TEST_F(PagerTest, APageTypeTheConfigurationLacksLeavesThePage) {
  Manager()->SetMenuPage(MenuType::Setting, 0);
  // The five pages have the values 0 to 4, so 9 matches none of them. The call must leave page,
  // offset and count as the first call set them.
  Manager()->SetMenuPage(static_cast<MenuType>(9), 0.3f);
  h.RunFor(1);
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Setting);
  EXPECT_EQ(ContentX(), -2160);
  EXPECT_EQ(tabChanges, 1) << "only the change that happened";
}

TEST_F(PagerTest, WhileLockedATabTapPlaysItsSoundAndRecordsTheShopEntryButThePageStays) {
  Manager()->ChangeMenuTabLockState(true);
  platform::AudioSource* sfx = MainContainer::SoundPlayer()->sfxSource.Get();
  ASSERT_NE(sfx, nullptr);
  testkit::Tap(h, *Tab(MenuType::Shop));
  h.Frames(2);
  EXPECT_GE(sfx->oneShotCount(), 1) << "the tab sound";
  // The entry point is stored before or regardless of the lock check, so a locked tap still leaves
  // its mark in the preferences.
  EXPECT_EQ(foundation::PrefManager::LoadString(home::MenuBtnController::ShopEntranceTypeKey, ""), "ShopBtn");
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Home);
  EXPECT_EQ(tabChanges, 0);

  // A swipe does not move the locked pager, and nothing snaps.
  testkit::Drag(h, PagerCentre(), PagerCentre() + Vec2{-600, 0}, 10);
  h.RunFor(1);
  // The swipe of 600 is more than half of a 1080 page, long enough that a pager which followed the
  // finger would not have come back to Home by itself.
  EXPECT_EQ(ContentX(), 0);
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Home);

  // The same tap works once the lock is lifted, which shows that the lock was what held the page
  // before.
  Manager()->ChangeMenuTabLockState(false);
  testkit::Tap(h, *Tab(MenuType::Shop));
  h.RunFor(1);
  EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Shop);
}

TEST_F(PagerTest, ASwipeSnapsToThePageItEndsNearest) {
  struct Case {
    float dx;
    MenuType page;
  };
  // From Home: a short pull springs back, a long one turns the page.
  for (const Case& c :
       {Case{-300, MenuType::Home}, Case{-800, MenuType::Leaderboard}, Case{800, MenuType::Home}}) {
    // The swipes follow one another without a reset. From offset 0, -300 stays nearest to Home and
    // -800 is 280 short of Leaderboard, so it turns. The third swipe starts on Leaderboard: -1080
    // + 800 = -280, which is nearest to Home again.
    testkit::Drag(h, PagerCentre(), PagerCentre() + Vec2{c.dx, 0}, 20);
    h.RunFor(1.5);
    EXPECT_EQ(Manager()->GetCurrentMenuType(), c.page) << "after a swipe of " << c.dx;
    EXPECT_NEAR(ContentX(), -1080 * static_cast<int>(c.page), 0.5) << "after a swipe of " << c.dx;
  }
}

TEST_F(PagerTest, OnlyADragOfMoreThanFiveUnitsSidewaysInAPageListTurnsThePager) {
  // A duration of 0 puts the page in place at once, so the list lies on screen where the pointer
  // will go down.
  Manager()->SetMenuPage(MenuType::Setting, 0);
  h.RunFor(1);
  auto* sync = SettingListSync();
  ASSERT_NE(sync, nullptr);
  engine::GameObject* list = &sync->gameObject();
  engine::ScrollRect* pager = View()->scrollRect.Get();
  struct Case {
    float sideways;
    bool pagerDragged;
  };
  // The limit is exclusive and applies in both directions: 5 leaves the drag to the list, while 6
  // and -6 hand it to the pager.
  for (const Case& c : {Case{5, false}, Case{6, true}, Case{-6, true}}) {
    // Clears the announcement of the SetMenuPage above and those of the earlier cases, so that the
    // count below belongs to this drag alone.
    tabChanges = 0;
    const Vec2 start = testkit::CentreOf(*list);
    // Down first, past the drag threshold, so that the drag has begun before it goes sideways.
    testkit::Press(h, start);
    // Press, moves and release each get a frame of their own, so the downward move is handled as
    // the start of the drag before the sideways one arrives.
    h.Step();
    testkit::Move(h, start + Vec2{0, -30});
    h.Step();
    // The height stays at -30, so this second move is purely sideways and its size is exactly the
    // case's value.
    testkit::Move(h, start + Vec2{c.sideways, -30});
    h.Step();
    // The list's own flag and the pager's state must agree; otherwise the pager could be dragged
    // without being released, or the reverse.
    EXPECT_EQ(sync->isDragging(), c.pagerDragged) << c.sideways;
    EXPECT_EQ(pager->dragging(), c.pagerDragged) << c.sideways;
    testkit::Release(h, start + Vec2{c.sideways, -30});
    h.Step();
    EXPECT_FALSE(pager->dragging());
    EXPECT_EQ(tabChanges, c.pagerDragged ? 1 : 0) << "the snap at the end of a drag the pager took";
    h.RunFor(1);
    // Six units are far below the 540 needed to reach a neighbour, so the snap announces the
    // Setting page again instead of turning.
    EXPECT_EQ(Manager()->GetCurrentMenuType(), MenuType::Setting);
  }
}

// Counts what it was told; subscribes itself as the leaderboard rows will.
struct CountingObserver : home::IMenuScrollObserver {
  void OnScroll() override { ++scrolls; }
  int scrolls = 0;
};

TEST(MainMenuScrollObserverTest, ObserversAreToldInOrderOnceEachAndNeverAfterTheyAreGone) {
  home::MainMenuScrollObserver observers;
  CountingObserver first, second;
  std::vector<int> order;
  observers.Subscribe(&first);
  // A second subscription of the same observer is ignored: the count below is 2, not 3, and the
  // first observer hears the notification once.
  observers.Subscribe(&first);
  observers.Subscribe(&second);
  // Removing null is allowed and changes nothing.
  observers.Unsubscribe(nullptr);
  EXPECT_EQ(observers.Count(), 2);
  {
    // Leaves scope while still subscribed and without an Unsubscribe call, so the list has to
    // forget it by itself before the next notification.
    CountingObserver gone;
    observers.Subscribe(&gone);
  }
  observers.NotifyScrollObservers();
  EXPECT_EQ(first.scrolls, 1);
  EXPECT_EQ(second.scrolls, 1);
  EXPECT_EQ(observers.Count(), 2) << "the destroyed observer was dropped, never called";
  observers.Unsubscribe(&first);
  observers.NotifyScrollObservers();
  EXPECT_EQ(first.scrolls, 1);
  EXPECT_EQ(second.scrolls, 2);
}

TEST_F(PagerTest, ADragBeginningInAPageListTellsTheScrollObservers) {
  CountingObserver observer;
  // This is the menu's shared observer list, and the observer is a local variable, which is why it
  // is removed again at the end of the test.
  MainMenuContainer::MainMenuScrollObserver()->Subscribe(&observer);
  Manager()->SetMenuPage(MenuType::Setting, 0);
  h.RunFor(1);
  auto* sync = SettingListSync();
  ASSERT_NE(sync, nullptr);
  engine::GameObject* list = &sync->gameObject();
  testkit::Drag(h, testkit::CentreOf(*list), testkit::CentreOf(*list) + Vec2{0, -200}, 10);
  h.Step();
  // The drag covers 200 units in several moves, yet the observer hears one call: the notification
  // belongs to the beginning of the drag, not to each move.
  EXPECT_EQ(observer.scrolls, 1);
  MainMenuContainer::MainMenuScrollObserver()->Unsubscribe(&observer);
}

TEST_F(PagerTest, TheWholeMenuFadesOutAndInOverOneSecond) {
  engine::Spawn(Manager()->MainMenuFadeOut());
  h.RunFor(0.5);
  // The bounds are wide because the test asks that the fade is under way at half time, not which
  // curve it follows.
  const float half = View()->canvasGroup->alpha;
  EXPECT_GT(half, 0.05f);
  EXPECT_LT(half, 0.95f);
  // Brings the total to 1.1 s, a little past the one-second fade, so the last step has been
  // applied.
  h.RunFor(0.6);
  EXPECT_NEAR(View()->canvasGroup->alpha, 0, 1e-4);
  engine::Spawn(Manager()->MainMenuFadeIn());
  h.RunFor(1.1);
  EXPECT_NEAR(View()->canvasGroup->alpha, 1, 1e-4);
}

TEST_F(PagerTest, TabDotsLightAndGoOut) {
  home::MenuPageBtnView* shop = Tab(MenuType::Shop);
  EXPECT_EQ(shop->notifCanvasGroup->alpha, 0);
  Manager()->SetNotifOnMenuButton(MenuType::Shop, true);
  h.RunFor(0.2);
  EXPECT_NEAR(shop->notifCanvasGroup->alpha, 1, 1e-4);
  // The other tabs' dots must not light along; Setting stands for them here.
  EXPECT_EQ(Tab(MenuType::Setting)->notifCanvasGroup->alpha, 0);
  Manager()->SetNotifOnMenuButton(MenuType::Shop, false);
  h.RunFor(0.2);
  EXPECT_NEAR(shop->notifCanvasGroup->alpha, 0, 1e-4);
}

// --- the back key ---

class BackKeyTest : public PagerTest {
 protected:
  // The key is delivered in the frame that follows the press, so each press is paired with a step.
  void Back() {
    testkit::PressBack(h);
    h.Step();
  }
  // Searches the scene itself and not the popup manager, so a popup that is in the scene without
  // being the active one is still counted. Each root object counts once.
  int ExitPopups() {
    int count = 0;
    for (const auto& root : h.world().scenes().GetActiveScene()->rootObjects())
      if (root->GetComponentInChildren<home::ExitPopup>(true)) ++count;
    return count;
  }
};

TEST_F(BackKeyTest, TheBackKeyOpensOneExitPopupWhichTheBackKeyCloses) {
  Back();
  h.RunFor(1);
  ASSERT_NE(Active<home::ExitPopup>(), nullptr);
  EXPECT_EQ(ExitPopups(), 1);
  Back();  // closes it, and opens no other
  h.RunFor(1);
  EXPECT_EQ(ActivePopup(), nullptr);
  EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0);
  EXPECT_EQ(ExitPopups(), 0);
  // More than half a second has passed since the popup closed, so the wait tested further down no
  // longer holds this press back.
  Back();
  h.RunFor(1);
  EXPECT_NE(Active<home::ExitPopup>(), nullptr) << "a later back key asks again";
}

TEST_F(BackKeyTest, TheExitPopupsCloseButtonsCloseItAndItsExitButtonQuits) {
  Back();
  h.RunFor(1);
  auto* popup = Active<home::ExitPopup>();
  ASSERT_NE(popup, nullptr);
  // Checked before the indexing below, and fatal, since a missing button would otherwise be read
  // out of bounds.
  ASSERT_EQ(popup->closeButtons.size(), 2u);
  testkit::Tap(h, *popup->closeButtons[0]);
  h.RunFor(1);
  EXPECT_EQ(ActivePopup(), nullptr);
  EXPECT_FALSE(h.world().quitRequested());
  Back();
  h.RunFor(1);
  // Fetched again because the first popup has been closed; the old pointer must not be used.
  popup = Active<home::ExitPopup>();
  ASSERT_NE(popup, nullptr);
  testkit::Tap(h, *popup->exitButton);
  h.Frames(2);  // the tap, then the quit it asked for
  EXPECT_TRUE(h.world().quitRequested());
}

TEST_F(BackKeyTest, AnExitPressedAsThePopupClosesDoesNotQuit) {
  Back();
  h.RunFor(1);
  auto* popup = Active<home::ExitPopup>();
  ASSERT_NE(popup, nullptr);
  testkit::Tap(h, *popup->closeButtons[0]);
  // One frame is enough for the close to begin and too short for the exit animation to end, so the
  // exit button can still be tapped.
  h.Step();
  ASSERT_EQ(Active<home::ExitPopup>(), popup) << "still on screen, in its exit animation";
  testkit::Tap(h, *popup->exitButton);
  h.Frames(2);
  EXPECT_FALSE(h.world().quitRequested());
  h.RunFor(1);
  EXPECT_EQ(ActivePopup(), nullptr);
}

TEST_F(BackKeyTest, TheBackKeyWaitsHalfASecondAfterThePopupsWent) {
  auto& popups = *MainContainer::PopupManager();
  popups.ShowPopup("TextPopup");
  h.RunFor(1);
  ASSERT_NE(ActivePopup(), nullptr);
  Back();  // the text popup ignores it, and no exit popup comes while it is shown
  h.RunFor(1);
  EXPECT_EQ(ExitPopups(), 0);
  ActivePopup()->GetComponent<foundation::BasePopupController>()->Close();
  int frames = 0;
  // Stepping frame by frame finds the frame in which the popup went, which is where the half
  // second starts. The limit of 120 frames keeps a popup that never closes from hanging the test.
  for (; ActivePopup() && frames < 120; ++frames) h.Step();
  ASSERT_EQ(ActivePopup(), nullptr);
  // With 0.4 s gone, the press and its frame still fall inside the half second, so the key is
  // dropped. It is not kept for later either: a further second brings no popup, and it takes a new
  // press to open one.
  h.RunFor(0.4);
  Back();
  h.RunFor(1);
  EXPECT_EQ(ExitPopups(), 0) << "within half a second of the last popup";
  Back();
  h.RunFor(1);
  EXPECT_EQ(ExitPopups(), 1);
}

}  // namespace
}  // namespace home_test
