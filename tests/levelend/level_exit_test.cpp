#include <gtest/gtest.h>

#include "core_game/board/level_view.h"
#include "core_game/level_flow/level_controller.h"
#include "core_game/popups/level_exit_popup.h"
#include "core_game/popups/win_popup.h"
#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/text_popup.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/core_game/core_game_scene_fixture.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

using core_game::TileType;
using core_game::testing_support::FreeCell;
using core_game::testing_support::FreeTiles;

// The main mode on a level of one set of three free tiles, so the third tap wins it.
class LevelExitTest : public LevelEndTest {
 protected:
  void PlayOneSet() {
    repo = h.world().assets().Load<core_game::LevelRepo>("LevelRepo");
    repo->levels[0] = FreeTiles({TileType::Lotus, TileType::Lotus, TileType::Lotus});
    PlayMain(0);
    for (const auto& [key, view] : CoreGameContainer::ActiveLevelTileDataModelRepo()->TileHandlerCollection)
      if (view) engine::DOTween::Kill(&view->transform(), true);
    Settle();
  }
  void QueueTileTap(int i) {
    auto* tile = CoreGameContainer::LevelView()->FindTileHandler({FreeCell(i), 0});
    ASSERT_NE(tile, nullptr);
    engine::testkit::Tap(h, *tile);
  }
  void QueueExitTap() {
    engine::GameObject* back = h.Find("CoreGameCanvas/ReturnButton");
    ASSERT_NE(back, nullptr);
    engine::testkit::Tap(h, *back);
  }
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(gameAnalytics->events.begin(), gameAnalytics->events.end(), event));
  }

  std::shared_ptr<core_game::LevelRepo> repo;
};

// Exit pressed at a time relative to the tap that completes the last set; the player confirms any
// confirmation that comes up. A press well before that tap leaves the level as ever; one in the
// tap's frame, during the match delay or after the win leaves the win standing and charges nothing.
TEST_F(LevelExitTest, ExitAgainstTheLastSetLeavesOnlyWhenPressedBeforeIt) {
  AttachObservers();
  struct Case {
    const char* when;
    double exitAfterTap;  // seconds; negative: before the completing tap
    bool leaves;
  };
  const Case cases[] = {
      {"well before: the confirmation is up and confirmed", -1.0, true},
      {"in the completing tap's frame, just before it", -0.0001, false},
      {"in the completing tap's frame, just after it", 0.0, false},
      {"early in the match delay", 0.1, false},
      {"at the end of the match delay", 0.35, false},
      {"after the win", 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    heard = {};
    gameAnalytics->events.clear();
    PlayOneSet();
    Data().SetPlayerHeart(5);
    QueueTileTap(0);
    QueueTileTap(1);
    h.Step();
    h.RunFor(1.0);
    if (c.exitAfterTap < -0.001) {
      // The confirmation comes up while the last set is still open, and the player confirms it.
      QueueExitTap();
      h.Step();
      h.RunFor(-c.exitAfterTap);
    } else if (c.exitAfterTap < 0) {
      QueueExitTap();
      QueueTileTap(2);
      h.Step();
    } else {
      QueueTileTap(2);
      if (c.exitAfterTap > 0) {
        h.Step();
        h.RunFor(c.exitAfterTap);
      }
      QueueExitTap();
      h.Step();
    }
    h.Frames(3);
    if (auto* exit = Active<core_game::LevelExitPopup>()) Tap(exit->levelExitButton.Get());
    h.RunFor(3.0);

    if (c.leaves) {
      EXPECT_EQ(Data().PlayerHeart(), 4);
      EXPECT_EQ(Count("Lvl_Leave_0"), 1);
      EXPECT_EQ(Count("Lvl_Win_0"), 0);
      EXPECT_EQ(ActiveSceneName(), "MainMenu");
      continue;
    }
    EXPECT_EQ(Data().PlayerHeart(), 5);
    EXPECT_EQ(Count("Lvl_Leave_0"), 0);
    EXPECT_EQ(Count("Lvl_Win_0"), 1);
    EXPECT_NE(Active<core_game::WinPopup>(), nullptr);
    if (c.exitAfterTap >= 0) {
      EXPECT_EQ(heard.streakLosses + heard.duelLosses, 0);
    }
    MainContainer::PopupManager()->RemoveAllPopups();
  }
}

// A confirmation still waiting in the queue, or on screen, when the lose popup is requested closes
// by itself, so the lose popup's heart is the only one taken.
TEST_F(LevelExitTest, AConfirmationOpenWhenTheLevelIsLostClosesWithoutCharging) {
  PlayOneSet();
  Data().SetPlayerHeart(5);
  QueueExitTap();
  h.Step();
  Settle();
  engine::Ref<core_game::LevelExitPopup> exit = Active<core_game::LevelExitPopup>();
  ASSERT_TRUE(exit);
  // Three revive offers queue behind it; the fourth fill requests the lose popup.
  for (int fill = 0; fill < 4; ++fill) Level().LoseLevel();
  h.Frames(2);
  ASSERT_TRUE(!exit || exit->IsClosing());
  Settle();
  EXPECT_FALSE(exit);
  EXPECT_EQ(Data().PlayerHeart(), 4) << "the lose popup's heart only";
  EXPECT_EQ(Count("Lvl_Leave_0"), 0);
  MainContainer::PopupManager()->RemoveAllPopups();
  h.Step();
  QueueExitTap();
  h.Step();
  Settle();
  EXPECT_FALSE(MainContainer::PopupManager()->HasActivePopup()) << "a lost level cannot be left again";
}

// A level file the loader refuses is no dead end: the player reads why in Persian and goes back to
// the main menu; neither the return button, a pause nor the way out costs a heart.
TEST_F(LevelExitTest, ARefusedLevelExplainsItselfAndLeadsBackToTheMenuForFree) {
  struct Case {
    const char* name;
    core_game::LevelConfig level;
  };
  core_game::LevelConfig noMatchCount = FreeTiles({TileType::Lotus, TileType::Lotus, TileType::Lotus});
  noMatchCount.TileMatchCount = 0;
  const Case cases[] = {{"no layers", core_game::LevelConfig{}}, {"a match count of 0", noMatchCount}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gameAnalytics->events.clear();
    Data().SetPlayerHeart(5);
    repo = h.world().assets().Load<core_game::LevelRepo>("LevelRepo");
    repo->levels[0] = c.level;
    PlayMain(0);
    Settle();
    auto* message = Active<foundation::TextPopup>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->title->text, core_game::LevelController::kRefusedTitle);
    EXPECT_EQ(message->text->text, core_game::LevelController::kRefusedText);

    QueueExitTap();
    h.Step();
    h.world().QueueApplicationPause(true);
    h.Step();
    h.world().QueueApplicationPause(false);
    Settle();
    EXPECT_EQ(Active<foundation::TextPopup>(), message) << "no confirmation queued behind it";
    EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0);
    Tap(message->closeButtons[0].Get());
    h.RunFor(2.0);
    EXPECT_EQ(ActiveSceneName(), "MainMenu");
    EXPECT_EQ(Data().PlayerHeart(), 5);
    EXPECT_EQ(Count("Lvl_Leave_0"), 0);
  }
}

}  // namespace
}  // namespace levelend_test
