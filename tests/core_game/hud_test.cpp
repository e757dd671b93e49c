#include <gtest/gtest.h>

#include "tests/core_game/core_game_scene_fixture.h"

namespace core_game::testing_support {
namespace {

constexpr TileType A = TileType::Cup;

class HudTest : public CoreGameSceneTest {
 protected:
  float TileBarBackingWidth() { return h.Find("CoreGameCanvas/TileBar/Backing")->transform().size().x; }
};

TEST_F(HudTest, ANewSceneWaitsForItsOwnLevelNotThePreviousOne) {
  LevelConfig previous = FreeTiles({A, A, A});
  previous.CachedTileBarSize = 9;
  Play(previous);
  h.Step();
  ASSERT_FLOAT_EQ(TileBarBackingWidth(), 9 * 119);

  // The next scene's level mode has not loaded its level yet.
  Play(FreeTiles({A, A, A}), /*load=*/false);
  h.Frames(3);
  EXPECT_EQ(foundation::CoreGameContainer::ActiveLevelConfig(), nullptr);
  // The scene before goes after this one is made; it must not take this scene's settings with it.
  ASSERT_NE(foundation::CoreGameContainer::GameConfig(), nullptr);
  ASSERT_NE(foundation::CoreGameContainer::TileRepo(), nullptr);
  EXPECT_NE(TileBarBackingWidth(), 9 * 119) << "sized by the level of the scene before";

  LevelConfig next = FreeTiles({A, A, A});
  next.CachedTileBarSize = 6;
  foundation::CoreGameContainer::ActiveLevelConfig() = std::make_shared<LevelConfig>(next);
  h.Frames(2);
  EXPECT_FLOAT_EQ(TileBarBackingWidth(), 6 * 119);
}

}  // namespace
}  // namespace core_game::testing_support
