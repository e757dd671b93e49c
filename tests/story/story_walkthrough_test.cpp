// The shipped story from a fresh store on the real main menu: the first room's intro, a task paid with
// two stars and its scenario tapped through, and its item restored. With KASHI_STORY_SHOTS=DIR set, it
// writes what the player saw at each point there as 1080 × 1920 PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_manager.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/scenario/game_scenario_manager.h"
#include "home/scenario/game_scenario_player.h"
#include "home/tasks/game_task_scenario_manager.h"
#include "home/tasks/game_task_scenario_player.h"
#include "home/tasks/task_item_handler.h"
#include "home/tasks/task_player.h"
#include "home/tasks/task_scenario_button_handler.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/render/offscreen_renderer.h"
#include "tests/story/story_fixture.h"

namespace story_test {
namespace {

using foundation::MainContainer;
using foundation::MainMenuContainer;

class StoryWalkthroughTest : public StoryTest {
 protected:
  void Shot(const std::string& name) {
    const char* dir = std::getenv("KASHI_STORY_SHOTS");
    if (!dir || !*dir) return;
    platform::OffscreenRenderer renderer(1080, 1920);
    renderer.Render(h.world());
    renderer.WritePng(std::string(dir) + "/" + name + ".png");
  }
  home::GameScenarioManager& Scenarios() { return *MainContainer::GameScenarioManager(); }
  // Taps the dialogue where a player would: anywhere on the scene.
  void TapDialogue() {
    home::GameScenarioPlayer* player = Scenarios().Player();
    ASSERT_NE(player, nullptr);
    engine::testkit::Tap(h, player->gameObject().transform().Find("ScenarioCanvas/SkipArea")->gameObject());
    h.Frames(2);
  }
  // Taps on until the scenario has ended, at most `taps` times.
  void TapThrough(int taps) {
    for (int i = 0; i < taps && Scenarios().IsPlayingScenario(); ++i) {
      h.RunFor(1.2);
      if (Scenarios().IsPlayingScenario()) TapDialogue();
    }
    h.RunFor(0.5);
  }
};

TEST_F(StoryWalkthroughTest, TheFirstRoomsIntroATaskPaidWithTwoStarsAndItsItemRestored) {
  auto& data = *MainContainer::DataManager();
  data.Initialize();
  data.SetPlayerStar(2);
  h.world().scenes().LoadScene("MainMenu");
  h.RunFor(2.5);
  ASSERT_TRUE(Scenarios().IsPlayingScenario()) << "the first room's intro plays on the first main menu";
  EXPECT_EQ(MainMenuContainer::MainMenuManager()->GetCurrentMenuType(), home::MenuType::Decoration);
  h.RunFor(1.5);
  Shot("1-intro-speak-both-speakers");
  TapThrough(8);
  ASSERT_FALSE(Scenarios().IsPlayingScenario());
  EXPECT_TRUE(data.TaskScenarioIntroScenarios().at(0));
  h.RunFor(1.5);
  Shot("2-decoration-before-task");

  home::TaskPlayer* items = MainMenuContainer::TaskPlayer().Get();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->Item("R1_Rug")->GetRawImage()->texture->key, "R1_Rug_Broken");
  home::TaskScenarioButtonHandler* rug = nullptr;
  for (const auto& child :
       MainMenuContainer::GameTaskScenarioPlayer()->GetTaskScenarioButtons()->gameObject().children())
    if (auto* b = child->GetComponent<home::TaskScenarioButtonHandler>(); b && b->Step() == 0) rug = b;
  ASSERT_NE(rug, nullptr);
  engine::testkit::Tap(h, *rug->button);
  h.RunFor(1.5);
  ASSERT_TRUE(Scenarios().IsPlayingScenario()) << "the task's scenario";
  TapThrough(6);
  h.RunFor(2.5);
  EXPECT_EQ(data.PlayerStar(), 1);
  EXPECT_EQ(data.GetPlayerTaskScenarioData(0, 0), 1);
  EXPECT_EQ(items->Item("R1_Rug")->GetRawImage()->texture->key, "R1_Rug_Restored");
  Shot("3-decoration-after-task");
}

TEST_F(StoryWalkthroughTest, TheIntrosOpeningDarkScreenMidFade) {
  h.world().scenes().LoadScene("MainMenu");
  // The menu fades out (1 s), the player fades in (0.3 s), then the black cover lifts over 0.8 s.
  auto cover = [&]() -> engine::CanvasGroup* {
    return Scenarios().Player() ? Scenarios().Player()->fullscreenCanvasGroup.Get() : nullptr;
  };
  bool covered = false;
  for (int i = 0; i < 300; ++i) {
    h.Step();
    if (cover() && cover()->gameObject().activeSelf() && cover()->alpha == 1) covered = true;
    if (covered && cover() && cover()->alpha < 0.6f) break;
  }
  ASSERT_TRUE(covered) << "the intro opens on a black screen";
  ASSERT_NE(cover(), nullptr);
  EXPECT_GT(cover()->alpha, 0.3f);
  EXPECT_LT(cover()->alpha, 0.6f);
  Shot("4-dark-screen-mid-fade");
}

// The room's set-up holds the popup queue while it runs; a menu left in the middle of it holds the
// queue no longer, so the next scene's popups show.
TEST_F(StoryWalkthroughTest, AMenuLeftDuringItsIntroLeavesThePopupQueueFree) {
  h.world().scenes().Register("Elsewhere", 8, [](engine::Scene&) {});
  h.world().scenes().LoadScene("MainMenu");
  h.RunFor(2.5);
  ASSERT_TRUE(Scenarios().IsPlayingScenario());
  h.world().scenes().LoadScene("Elsewhere");
  h.RunFor(1);
  auto& popups = *MainContainer::PopupManager();
  foundation::BasePopupController* text = popups.ShowPopup("TextPopup");
  ASSERT_NE(text, nullptr);
  h.RunFor(1);
  EXPECT_EQ(popups.GetAtivePopup(), &text->gameObject());
}

}  // namespace
}  // namespace story_test
