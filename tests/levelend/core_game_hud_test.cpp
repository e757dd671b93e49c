/*
 * Drives the setting bar of the core-game scene by back key and taps, and the move to the next
 * level by a direct call. The fixture loads level 0 and keeps the bar, its panel and the panel's
 * closed position. The bar tests send input, let the animation run out and compare the panel with
 * that position.
 */
#include <gtest/gtest.h>

#include "core_game/hud/core_game_setting_panel_handler.h"
#include "core_game/hud/go_to_next_level_controller.h"
#include "core_game/level_modes/score_base_level_generator.h"
#include "foundation/popups/popup_manager.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

class CoreGameHudTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    PlayMain(0);
    bar = h.Find("CoreGameCanvas/Hud/SettingBar")->GetComponent<core_game::CoreGameSettingPanelHandler>();
    ASSERT_NE(bar, nullptr);
    panel = bar->panel.Get();
    // Taken before any input, as the tests measure every later position against it.
    closedPosition = panel->anchoredPosition;
  }
  // Needs full alpha as well as an active object, so it holds only after the fade has ended. It is
  // not the opposite of SwitchesHidden: halfway through a fade both are false.
  bool SwitchesShown() {
    for (auto& group : bar->settingButtons)
      if (!group->gameObject().activeSelf() || group->alpha != 1) return false;
    return true;
  }
  bool SwitchesHidden() {
    for (auto& group : bar->settingButtons)
      if (group->gameObject().activeSelf()) return false;
    return true;
  }
  void Back() {
    engine::testkit::PressBack(h);
    // The extra tenth of a second carries the run past the animation's end, so final values can be
    // compared.
    h.RunFor(bar->animationDuration + 0.1f);
  }

  // Plain pointers into the scene loaded by SetUp; they must not be used once another scene has
  // replaced it.
  core_game::CoreGameSettingPanelHandler* bar = nullptr;
  engine::RectTransform* panel = nullptr;
  engine::Vec2 closedPosition;
};

TEST_F(CoreGameHudTest, TheBackKeyOpensTheBarAndASecondOneClosesItWhereItWas) {
  ASSERT_TRUE(SwitchesHidden());
  EXPECT_EQ(panel->sizeDelta.y, 0);

  Back();
  EXPECT_TRUE(bar->isOpen());
  EXPECT_TRUE(bar->toggle->isOn());
  EXPECT_FLOAT_EQ(panel->anchoredPosition.x, closedPosition.x);
  // The panel moves down by one openHeight but grows by one for each switch: with three switches
  // and an openHeight of 100 it would end 100 lower and 300 tall.
  EXPECT_FLOAT_EQ(panel->anchoredPosition.y, closedPosition.y - bar->openHeight);
  EXPECT_FLOAT_EQ(panel->sizeDelta.y, bar->openHeight * static_cast<float>(bar->settingButtons.size()));
  EXPECT_TRUE(SwitchesShown());

  Back();
  EXPECT_FALSE(bar->isOpen());
  EXPECT_FALSE(bar->toggle->isOn());
  EXPECT_EQ(panel->anchoredPosition, closedPosition);
  EXPECT_EQ(panel->sizeDelta.y, 0);
  EXPECT_TRUE(SwitchesHidden());
}

TEST_F(CoreGameHudTest, TheSettingButtonOpensAndClosesTheBarToo) {
  Tap(bar->toggle.Get());
  h.RunFor(bar->animationDuration + 0.1f);
  EXPECT_TRUE(bar->isOpen());
  EXPECT_TRUE(SwitchesShown());
  Tap(bar->toggle.Get());
  h.RunFor(bar->animationDuration + 0.1f);
  EXPECT_FALSE(bar->isOpen());
  EXPECT_EQ(panel->anchoredPosition, closedPosition);
}

TEST_F(CoreGameHudTest, TheBackKeyLeavesTheBarAloneWhileAPopupIsOnScreen) {
  MainContainer::PopupManager()->ShowPopup("ShopPopup");
  Settle();
  ASSERT_NE(MainContainer::PopupManager()->GetAtivePopup(), nullptr);
  engine::testkit::PressBack(h);
  // Waits as long as an opening would take, so a bar that wrongly reacted would be seen open.
  h.RunFor(bar->animationDuration + 0.1f);
  EXPECT_FALSE(bar->isOpen());
  EXPECT_EQ(panel->anchoredPosition, closedPosition);
  EXPECT_TRUE(SwitchesHidden());
}

TEST_F(CoreGameHudTest, TheNextLevelButtonStartsTheModesCurrentLevelInAFreshScene) {
  Data().SetPlayerScore(2);
  // The Ref turns null when its object is destroyed, which later proves that the old canvas is
  // gone and the one found is new.
  engine::Ref<engine::GameObject> before(h.Find("CoreGameCanvas"));
  before->AddComponent<core_game::GoToNextLevelController>()->GoToNextLevel();
  h.RunFor(2);
  EXPECT_EQ(ActiveSceneName(), "CoreGame");
  EXPECT_EQ(before.Get(), nullptr);
  ASSERT_NE(h.Find("CoreGameCanvas"), nullptr);
  // The plate counts from one, so a score of 2 shows as level 3, in Persian digits.
  EXPECT_EQ(h.Find("CoreGameCanvas/Hud/LevelPlate/LevelNumber")->GetComponent<engine::Text>()->text, "۳");
  EXPECT_EQ(Level().GameState, core_game::LevelManager::GameFlowState::Playing);
}

}  // namespace
}  // namespace levelend_test
