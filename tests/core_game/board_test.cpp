#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_game/board/game_objects_click_handler.h"
#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/model/tile_repo.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "foundation/sound/sound_player.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/image.h"
#include "tests/core_game/core_game_scene_fixture.h"

namespace {
using namespace core_game;
using namespace core_game::testing_support;
using engine::Vec2;
namespace testkit = engine::testkit;

class BoardTest : public CoreGameSceneTest {};

// A tile on layer 0 at (0, 0) under the only tile covering it, (1, 1) on layer 1, and a free one
// beside them.
LevelConfig CoveredPair() {
  return MakeLevel({{0, 0, 0, TileType::Cup}, {6, 0, 0, TileType::Cup}, {1, 1, 1, TileType::Cup}});
}

struct PressCase {
  const char* name;
  int framesHeld;   // frames between the press and the move off the tile
  bool backOnTile;  // the pointer returns to the tile before the release
  bool clicks;
};

class PressTest : public BoardTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, ReleaseClicksOnlyOverTheTile) {
  const PressCase& c = GetParam();
  Play(CoveredPair());
  TileHandler* tile = Tile(6, 0);
  ASSERT_TRUE(tile->GetTileActiveness());
  const float before = tile->transform().localScale.x;
  const Vec2 on = testkit::CentreOf(tile->gameObject());
  const Vec2 off{on.x + 400, on.y + 400};

  testkit::Press(h, on);
  h.Frames(c.framesHeld);
  testkit::Move(h, off);
  h.Step();
  if (c.backOnTile) {
    testkit::Move(h, on);
    h.Step();
  }
  testkit::Release(h, c.backOnTile ? on : off);
  h.Step();
  if (c.clicks) {
    EXPECT_EQ(State(6, 0), TileState::Collected);
    return;
  }
  // The scale is back at once, and no press tween left running grows it again.
  EXPECT_FLOAT_EQ(tile->transform().localScale.x, before);
  h.Frames(10);
  EXPECT_FLOAT_EQ(tile->transform().localScale.x, before);
  EXPECT_EQ(State(6, 0), TileState::PlacedInGame);
}

INSTANTIATE_TEST_SUITE_P(Board, PressTest,
                         ::testing::Values(PressCase{"MovedOffAfterTheGrowth", 10, false, false},
                                           PressCase{"MovedOffDuringTheGrowth", 1, false, false},
                                           PressCase{"MovedOffAndBackOn", 3, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, PressOnACoveredTileChangesNothing) {
  Play(CoveredPair());
  TileHandler* covered = Tile(0, 0);
  ASSERT_FALSE(covered->GetTileActiveness());
  const float before = covered->transform().localScale.x;
  // Aimed at the part of the covered tile that the upper one leaves in sight.
  const engine::Rect r = covered->transform().WorldRect();
  testkit::Press(h, {r.x + 8, r.y + 8});
  h.Frames(3);
  EXPECT_FLOAT_EQ(covered->transform().localScale.x, before);
  testkit::Release(h, {r.x + 8, r.y + 8});
  h.Frames(3);
  EXPECT_EQ(State(0, 0), TileState::PlacedInGame);
}

TEST_F(BoardTest, NothingIsTappableUntilTheLastViewIsPlaced) {
  const LevelConfig level =
      MakeLevel({{-4, 0, 0, TileType::Cup}, {0, 0, 0, TileType::Cup}, {4, 0, 0, TileType::Cup}});
  Play(level, /*load=*/false);
  // The loader's steps one by one, so that the board can be tried between two views.
  auto& repo = *foundation::CoreGameContainer::ActiveLevelTileDataModelRepo();
  foundation::CoreGameContainer::ActiveLevelConfig() = std::make_shared<LevelConfig>(level);
  foundation::CoreGameContainer::LevelInitAnimator().reset();
  Board().AddLayer();
  LevelInitializer loader;
  engine::Assets& assets = h.world().assets();
  loader.QueueTilesForGenerating(level, repo, *foundation::CoreGameContainer::TileRepo(),
                                 [&](const std::string& key) { return assets.Load<engine::Sprite>(key); });

  std::vector<TileHandler*> placed;
  for (int i = 0; i < 2; ++i) {
    placed.push_back(Board().AddReserveTile()->GetComponent<TileHandler>());
    h.Step();
    for (TileHandler* tile : placed) {
      EXPECT_FALSE(tile->GetTileActiveness());
      testkit::Tap(h, *tile);
      h.Frames(3);
      EXPECT_EQ(State(tile->GetTileGridPosition().x, 0), TileState::PlacedInGame);
    }
  }
  placed.push_back(Board().AddReserveTile()->GetComponent<TileHandler>());
  for (TileHandler* tile : placed) EXPECT_TRUE(tile->GetTileActiveness());
}

class ZoomTest : public BoardTest, public ::testing::WithParamInterface<float> {};

// Two cells apart is one tile's width (2 × 59 units) at zoom 1; the zoom multiplies the spacing in
// layer units and the tile's size alike.
TEST_P(ZoomTest, ZoomScalesSpacingAndSize) {
  const float zoom = GetParam();
  Play(MakeLevel({{0, 0, 0, TileType::Cup}, {2, 0, 0, TileType::Cup}, {0, 2, 0, TileType::Cup}}, zoom));
  const engine::RectTransform& origin = Tile(0, 0)->transform();
  EXPECT_FLOAT_EQ(Tile(2, 0)->transform().localPosition().x - origin.localPosition().x, 118 * zoom);
  EXPECT_FLOAT_EQ(Tile(0, 2)->transform().localPosition().y - origin.localPosition().y, 118 * zoom);
  EXPECT_FLOAT_EQ(origin.localScale.x, zoom);
  EXPECT_NEAR(origin.WorldRect().width, 118 * zoom, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Board, ZoomTest, ::testing::Values(1.0f, 2.0f));

TEST_F(BoardTest, UsingTheOnlyCoverFreesTheTileBeneathBeforeTheUsedOneLands) {
  Play(CoveredPair());
  ASSERT_FALSE(Tile(0, 0)->GetTileActiveness());
  TapTile(1, 1, 1);
  h.Step();
  EXPECT_EQ(State(1, 1, 1), TileState::Collected);
  EXPECT_TRUE(engine::DOTween::IsTweening(&Tile(1, 1, 1)->transform())) << "still on its way to the bar";
  EXPECT_TRUE(Tile(0, 0)->GetTileActiveness());
}

TEST_F(BoardTest, ATileIsUsedOnceHoweverOftenItIsReached) {
  // No sound player at first, so the click waits for one: the window in which a second tap or a
  // magnet draw could reach the tile again.
  engine::Assets& assets = h.world().assets();
  Play(CoveredPair());
  const engine::TemplateFn soundPlayer = assets.GetTemplate("SoundPlayer");
  assets.RegisterTemplate("SoundPlayer", [](engine::GameObject&) {});
  for (auto* scene : h.world().scenes().AllScenes())
    for (const auto& root : scene->rootObjects())
      if (auto* player = root->GetComponentInChildren<foundation::SoundPlayer>(true))
        engine::Destroy(&player->gameObject());
  foundation::MainContainer::SoundPlayer() = nullptr;
  h.Step();
  int uses = 0;
  auto counting = Tiles().OnUseTile.Subscribe([&] { ++uses; });
  engine::LogCapture log;
  TileHandler* tile = Tile(6, 0);

  TapTile(6, 0);
  h.Frames(2);
  TapTile(6, 0);
  h.Frames(2);
  engine::Spawn(tile->CallForClick(true, false, false));
  h.Frames(2);
  EXPECT_EQ(State(6, 0), TileState::PlacedInGame) << "nothing is used before the click has started";
  engine::Instantiate(soundPlayer);
  h.Frames(5);

  EXPECT_EQ(State(6, 0), TileState::Collected);
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(foundation::CoreGameContainer::TileBarManager()->GetTileBarMemberCount(), 1);
  EXPECT_FALSE(log.Contains("refused")) << "the later reaches do nothing at all";
}

struct LuckyPlantCase {
  const char* name;
  int usesWhileFree;
  bool silentUses;  // uses by the magnet, which raise no use notification
  int quartersLeft;
  int points;
};

class LuckyPlantTest : public BoardTest, public ::testing::WithParamInterface<LuckyPlantCase> {};

// The lucky-plant tile (Tree) at (0, 0) lies free beside six free tiles of other types.
LevelConfig LuckyPlantLevel() {
  return MakeLevel({{0, 0, 0, TileType::Tree},
                    {-8, 6, 0, TileType::Cup},
                    {-6, 6, 0, TileType::Cup},
                    {-4, 6, 0, TileType::Cup},
                    {4, 6, 0, TileType::Jar},
                    {6, 6, 0, TileType::Jar},
                    {8, 6, 0, TileType::Jar},
                    {-6, -6, 0, TileType::Tree},
                    {6, -6, 0, TileType::Tree}});
}

TEST_P(LuckyPlantTest, CoverCountsDownOnUsesMadeWhileTheTileIsFree) {
  const LuckyPlantCase& c = GetParam();
  Play(LuckyPlantLevel());
  ASSERT_EQ(h.world().assets().Load<TileRepo>("TileRepo")->GetReactionType(TileType::Tree),
            TileReactionType::LuckyPLant);
  TileHandler* plant = Tile(0, 0);
  ASSERT_EQ(plant->LuckyPlantState(), 4);
  const int others[][2] = {{-8, 6}, {-6, 6}, {-4, 6}, {4, 6}, {6, 6}, {8, 6}};
  for (int i = 0; i < c.usesWhileFree; ++i) {
    if (c.silentUses)
      engine::Spawn(Tile(others[i][0], others[i][1])->CallForClick(true, false, true));
    else
      TapTile(others[i][0], others[i][1]);
    h.Frames(3);
  }
  EXPECT_EQ(plant->LuckyPlantState(), c.quartersLeft);
  EXPECT_EQ(plant->coverImage->gameObject().activeSelf(), c.quartersLeft > 0);

  TapTile(0, 0);
  h.Frames(3);
  EXPECT_EQ(foundation::CoreGameContainer::GameBonusManager()->GetBonus(BonusType::LuckyPlant), c.points);
  EXPECT_EQ(plant->LuckyPlantState(), 0);
  EXPECT_FALSE(plant->coverImage->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Board, LuckyPlantTest,
                         ::testing::Values(LuckyPlantCase{"TakenAfterThreeUses", 3, false, 1, 1},
                                           LuckyPlantCase{"TakenAfterFourUses", 4, false, 0, 0},
                                           LuckyPlantCase{"MagnetUsesDoNotCount", 4, true, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, LuckyPlantCoverDoesNotCountDownWhileCovered) {
  // The plant lies under a Crown; three other tiles and then the Crown itself are used while it is
  // covered (the Crown's use is announced before the plant is uncovered).
  Play(MakeLevel({{0, 0, 0, TileType::Tree},
                  {-6, 6, 0, TileType::Cup},
                  {-4, 6, 0, TileType::Cup},
                  {-2, 6, 0, TileType::Cup},
                  {0, 0, 1, TileType::Crown},
                  {6, 6, 1, TileType::Crown},
                  {6, -6, 1, TileType::Crown}}));
  TileHandler* plant = Tile(0, 0);
  for (const auto& cell : {std::pair{-6, 6}, {-4, 6}, {-2, 6}}) {
    TapTile(cell.first, cell.second);
    h.Frames(3);
  }
  TapTile(0, 0, 1);
  h.Frames(3);
  EXPECT_TRUE(plant->GetTileActiveness());
  EXPECT_EQ(plant->LuckyPlantState(), 4);
}

// The press-to-grow button for scene objects: it grows while pressed, shrinks back however the press
// ends, and clicks only for a press that never left it (it has no way back in once the pointer left).
TEST(GameObjectsClickHandlerTest, GrowsWhilePressedAndClicksOnlyForAReleaseOverIt) {
  struct Case {
    const char* name;
    bool leaves, comesBack;
    int clicks;
  };
  const Case cases[] = {
      {"pressed and released over it", false, false, 1},
      {"moved off before the release", true, false, 0},
      {"moved off and back on", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::Harness h;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* go = engine::GameObject::Create("Plate", canvas);
    go->transform().sizeDelta = {200, 200};
    go->transform().localScale = {2, 2, 1};
    go->AddComponent<engine::Image>()->raycastTarget = true;
    auto* handler = go->AddComponent<GameObjectsClickHandler>();
    int clicks = 0;
    handler->onClick.AddListener([&] { ++clicks; });
    h.Step();
    const Vec2 on = testkit::CentreOf(*go);
    const Vec2 off{on.x + 600, on.y + 600};

    testkit::Press(h, on);
    h.RunFor(0.2);
    EXPECT_NEAR(go->transform().localScale.x, 2 * 1.07f, 1e-4);
    if (c.leaves) {
      testkit::Move(h, off);
      h.Step();
    }
    if (c.comesBack) {
      testkit::Move(h, on);
      h.Step();
    }
    testkit::Release(h, c.leaves && !c.comesBack ? off : on);
    h.RunFor(0.2);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_NEAR(go->transform().localScale.x, 2, 1e-4) << "back to the scale before the press";
  }
}

}  // namespace
