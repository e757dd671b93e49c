// The main menu's small widgets on the real menu: the Home page's shortcuts, the pages' enter
// animations, the Decoration page's task layer and counters, the sound switches, the shortcut frame
// other features make, and the rate-us configuration.
#include <gtest/gtest.h>

#include <string>

#include "foundation/conditional_actions/condition_configs.h"
#include "foundation/hearts/heart_view.h"
#include "foundation/services/foundation_services.h"
#include "home/decoration/decoration_player_data_update.h"
#include "home/decoration/decoration_slider_updater.h"
#include "home/decoration/task_scenario_tab_handler.h"
#include "home/rate_us/rate_us_config.h"
#include "home/tasks/game_task_scenario_manager.h"
#include "home/tasks/game_task_scenario_player.h"
#include "home/tasks/task_scenario_button_handler.h"
#include "home/widgets/base_menu_popup_button_handler.h"
#include "home/widgets/home_menu_shortcut_handlers.h"
#include "home/widgets/main_menu_setting_handler.h"
#include "home/widgets/main_menu_ui_animator.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "tests/home/main_menu_fixture.h"

namespace home_test {
namespace {

using home::MainMenuUIAnimator;

// Opens the real menu before each test and leaves it settled on its first page, so that a test
// body can read widget state straight away. SetUp builds on the base fixture, which must run first
// because it registers the content and boots the popup objects OpenMenu relies on.
class HomeWidgetsTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    OpenMenu();
    // A second of frames lets the opening page's enter animations finish; the animation test
    // expects its entries to be Entered without waiting any further.
    h.RunFor(1);
  }
  template <class T>
  T* OnPage(MenuType page) {
    for (const auto& child : View()->menuContent->gameObject().children())
      if (T* found = child->GetComponentInChildren<T>()) {
        auto* animator = child->GetComponent<MainMenuUIAnimator>();
        if (!animator || animator->uiAnimatorMenuType == page) return found;
      }
    return nullptr;
  }
  // Looks only at the direct children of the pager's content, matching the page each animator is
  // set to rather than the child order. Null when no child matches, so callers assert before using
  // it.
  MainMenuUIAnimator* Animator(MenuType page) {
    for (const auto& child : View()->menuContent->gameObject().children())
      if (auto* animator = child->GetComponent<MainMenuUIAnimator>();
          animator && animator->uiAnimatorMenuType == page)
        return animator;
    return nullptr;
  }
  // Changes page through the manager, without a swipe, then runs 0.6 seconds so that the page's
  // enter animations are over when it returns. A test that must see the moment right after the
  // change calls SetMenuPage itself.
  void Turn(MenuType page) {
    Manager()->SetMenuPage(page, 0);
    h.RunFor(0.6);
  }
};

// A tap turns to its page once the button has shrunk back; a press that slides off first does not.
TEST_F(HomeWidgetsTest, AHomeShortcutTurnsThePagerOnlyWhenReleasedOnIt) {
  struct Case {
    const char* name;
    bool slideOff;
    MenuType expected;
  };
  // The slid-off case expects Home, the page each round starts from, so a press that wrongly
  // counted would show up as Decoration.
  for (const Case& c :
       {Case{"story tap", false, MenuType::Decoration}, Case{"story slid off", true, MenuType::Home},
        Case{"setting tap", false, MenuType::Setting}}) {
    SCOPED_TRACE(c.name);
    // The rounds share one menu, and the one before may have left it on another page.
    Turn(MenuType::Home);
    // The case name picks the handler: rfind from position 0 is a prefix test, so both story cases
    // match and the setting case falls through. The cast gives the two branches one common type.
    engine::Component* shortcut =
        std::string(c.name).rfind("story", 0) == 0
            ? static_cast<engine::Component*>(FindInScene<home::HomeMenuStoryButtonHandler>())
            : FindInScene<home::HomeMenuSettingHandler>();
    ASSERT_NE(shortcut, nullptr);
    // Taken before the press, so press and release use one fixed point while the button changes
    // size.
    const engine::Vec2 at = engine::testkit::CentreOf(shortcut->gameObject());
    engine::testkit::Press(h, at);
    h.Frames(3);
    EXPECT_GT(shortcut->transform().localScale.x, 1.f) << "it swells while pressed";
    if (c.slideOff) {
      // The finger moves 300 away and has a frame to register there before it lifts, so the
      // release lands outside the button.
      engine::testkit::Move(h, at + engine::Vec2{0, 300});
      h.Step();
      engine::testkit::Release(h, at + engine::Vec2{0, 300});
    } else {
      engine::testkit::Release(h, at);
    }
    // Long enough for both the shrink back and the page turn; the scale must return to exactly 1
    // in the slid-off case too.
    h.RunFor(0.6);
    EXPECT_EQ(Manager()->GetCurrentMenuType(), c.expected);
    EXPECT_FLOAT_EQ(shortcut->transform().localScale.x, 1.f);
  }
}

TEST_F(HomeWidgetsTest, EachPagesEnterAnimationsPlayOnceTheFirstTimeItIsShown) {
  MainMenuUIAnimator* home = Animator(MenuType::Home);
  MainMenuUIAnimator* shop = Animator(MenuType::Shop);
  ASSERT_NE(home, nullptr);
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(home->HasPlayed()) << "the menu opens on Home";
  for (const auto& entry : home->menuEntries) EXPECT_EQ(entry.state, MainMenuUIAnimator::MenuState::Entered);
  EXPECT_FALSE(shop->HasPlayed());
  // Shop has not been shown yet, so its first entry must still be waiting.
  EXPECT_EQ(shop->menuEntries.front().state, MainMenuUIAnimator::MenuState::None);
  Turn(MenuType::Shop);
  EXPECT_TRUE(shop->HasPlayed());
  for (const auto& entry : shop->menuEntries) EXPECT_EQ(entry.state, MainMenuUIAnimator::MenuState::Entered);
  // Back to the Shop page: nothing moves again, anywhere.
  Turn(MenuType::Home);
  // Turn is avoided here on purpose: its 0.6 seconds would let a replayed animation finish
  // unnoticed, while after a single step it would still be tweening.
  Manager()->SetMenuPage(MenuType::Shop, 0);
  h.Step();
  for (auto* animator : {home, shop})
    for (const auto& entry : animator->menuEntries)
      EXPECT_FALSE(engine::DOTween::IsTweening(engine::Ref<engine::Object>(entry.rectTransform.Get())));
}

TEST_F(HomeWidgetsTest, TheTaskLayerStaysHiddenUntilTheDecorationPageIsShownAndFollowsIt) {
  auto* tab = FindInScene<home::TaskScenarioTabHandler>();
  ASSERT_NE(tab, nullptr);
  engine::CanvasGroup* layer = tab->canvasGroup.Get();
  // All three must hold: a layer that is merely transparent could still catch taps meant for the
  // page underneath.
  auto hidden = [&] { return layer->alpha == 0 && !layer->interactable && !layer->blocksRaycasts; };
  EXPECT_TRUE(hidden());
  // A turn to a page other than Decoration must not reveal the layer either.
  Turn(MenuType::Shop);
  EXPECT_TRUE(hidden());
  Turn(MenuType::Decoration);
  EXPECT_TRUE(layer->interactable);
  EXPECT_FLOAT_EQ(layer->alpha, 1);
  EXPECT_EQ(tab->roomName->text, "اتاق نشیمن");
  // The buttons moved into the layer, which stays over the viewport while the pager moves.
  auto* rooms = MainMenuContainer::GameTaskScenarioPlayer().Get();
  ASSERT_NE(rooms, nullptr);
  EXPECT_EQ(rooms->GetTaskScenarioButtons()->parent(), tab->pageRectTransform.Get());
  // A copy of the position, taken before the drag so there is something to compare against.
  const engine::Vec2 pinned = tab->pageRectTransform->position();
  // The finger travels 300 to the left, yet the layer may shift by no more than 1; if it were
  // carried along with the page, the check would fail by a wide margin.
  engine::testkit::Drag(h, {900, 900}, {600, 900}, 6);
  h.Frames(2);
  EXPECT_NEAR(tab->pageRectTransform->position().x, pinned.x, 1);
  // Lets the pager come to rest before the next page change.
  h.RunFor(1);
  Turn(MenuType::Home);
  EXPECT_TRUE(hidden());
}

TEST_F(HomeWidgetsTest, APaidTaskRaisesTheDoneCountAndMovesTheBarOverAThirdOfASecond) {
  // The task costs one star, so 3 becomes 2 below. It is set before the page is shown, and the
  // counters are compared as Persian digits.
  Data().SetPlayerStar(3);
  Turn(MenuType::Decoration);
  auto* counter = FindInScene<home::DecorationPlayerDataUpdate>();
  auto* progress = FindInScene<home::DecorationSliderUpdater>();
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(counter->starCount->text, "۳");
  EXPECT_EQ(progress->doneTaskCountText->text, "۰");
  EXPECT_EQ(progress->allTaskCountText->text, "۵");
  home::TaskScenarioButtonHandler* rug = nullptr;
  // Buttons are picked by step, not position; children without the handler are skipped.
  for (const auto& child :
       MainMenuContainer::GameTaskScenarioPlayer()->GetTaskScenarioButtons()->gameObject().children())
    if (auto* b = child->GetComponent<home::TaskScenarioButtonHandler>(); b && b->Step() == 0) rug = b;
  ASSERT_NE(rug, nullptr);
  engine::testkit::Tap(h, *rug->button);
  // Waits at most 120 frames and stops on the first one where the task is stored, so the timing of
  // the bar is measured from close to its start. The assertion after it turns a timeout into a
  // failure.
  for (int i = 0; i < 120 && Data().GetPlayerTaskScenarioData(0, 0) == 0; ++i) h.Step();
  ASSERT_EQ(Data().GetPlayerTaskScenarioData(0, 0), 1);
  EXPECT_EQ(counter->starCount->text, "۲");
  EXPECT_EQ(progress->doneTaskCountText->text, "۱");
  // Mid-way through the movement: one task of five fills 1/5 = 0.2, so the bar must have left 0
  // without reaching 0.2 yet.
  h.RunFor(0.15f);
  EXPECT_GT(progress->slider->value(), 0.f);
  EXPECT_LT(progress->slider->value(), 0.2f);
  // Together 0.15 + 0.2 = 0.35 seconds, just past the third of a second the bar takes.
  h.RunFor(0.2f);
  EXPECT_FLOAT_EQ(progress->slider->value(), 0.2f);
}

TEST_F(HomeWidgetsTest, SwitchingTheMusicOffStoresItAndTellsOnce) {
  Turn(MenuType::Setting);
  auto* switches = FindInScene<home::MainMenuSettingHandler>();
  ASSERT_NE(switches, nullptr);
  // Both switches must start on, since the tap below flips the music one.
  EXPECT_TRUE(switches->musicToggle->isOn());
  EXPECT_TRUE(switches->sfxToggle->isOn());
  // Declared before the subscription, whose callback refers to it, so that it is destroyed after
  // it.
  int told = 0;
  foundation::Subscription counting = Data().OnMusicSettingValueChanged.Subscribe([&] { ++told; });
  engine::testkit::Tap(h, *switches->musicToggle);
  h.Frames(2);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(switches->musicToggle->isOn());
  // The fallback passed is true, so false can only come from a value that was really stored.
  EXPECT_FALSE(foundation::PrefManager::LoadBool(foundation::DataManager::MusicSettingKey, true));
  EXPECT_TRUE(Data().LoadSfxSettingData()) << "the other switch is left";
}

TEST_F(HomeWidgetsTest, TheMenuHandsItsHeartWidgetOverWhileItLives) {
  EXPECT_NE(foundation::FoundationServices::Storage().heartView.Get(), nullptr);
  // An empty scene is enough: loading it takes the menu away, and the shared storage must then
  // give null instead of a widget that is gone.
  h.world().scenes().Register("Elsewhere", 8, [](engine::Scene&) {});
  h.world().scenes().LoadScene("Elsewhere");
  h.Frames(2);
  EXPECT_EQ(foundation::FoundationServices::Storage().heartView.Get(), nullptr);
}

// The frame a feature makes its Home-page shortcut from: its picture, and every action it is given.
TEST_F(HomeWidgetsTest, AMenuPopupButtonShowsItsPictureAndRunsEachActionGiven) {
  engine::GameObject* made =
      engine::Instantiate(home::BaseMenuPopupButtonHandler::TemplateKey, &View()->gameObject());
  auto* shortcut = made->GetComponent<home::BaseMenuPopupButtonHandler>();
  ASSERT_NE(shortcut, nullptr);
  auto config = h.world().assets().Load<home::RateUsConfig>(home::RateUsConfig::Key);
  shortcut->SetImage(config->RateUsLogoKey);
  EXPECT_EQ(shortcut->image->texture->key, config->RateUsLogoKey);
  int first = 0, second = 0;
  // A second action is added to the first and does not replace it, so one tap has to raise both
  // counters to 1.
  shortcut->SetButtonAction([&] { ++first; });
  shortcut->SetButtonAction([&] { ++second; });
  engine::testkit::Tap(h, *shortcut->button);
  h.Frames(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // The shipped prompt: offered until its key is stored and from a level on, opened by itself now and
  // then.
  ASSERT_EQ(config->Conditions.size(), 2u);
  // The order matters to this test: the stored-key condition comes first, the level condition
  // second. A failed cast gives null, which is how a wrong type is caught.
  auto* once = dynamic_cast<foundation::BoolPrefConditionConfig*>(config->Conditions[0].get());
  ASSERT_NE(once, nullptr);
  EXPECT_FALSE(once->prefKey.empty());
  EXPECT_NE(dynamic_cast<foundation::LevelConditionConfig*>(config->Conditions[1].get()), nullptr);
  // The periodic rule is held apart from the Conditions list, so it does not count towards the
  // two.
  EXPECT_NE(dynamic_cast<foundation::PeriodicLevelConditionConfig*>(config->PeriodicCondition.get()),
            nullptr);
  EXPECT_FALSE(config->myketRateUsLink.empty());
}

}  // namespace
}  // namespace home_test
