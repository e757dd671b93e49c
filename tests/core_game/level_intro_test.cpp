// The tiles' fall onto the board at the start of a level, played in the core-game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core_game/animation/border_x_first_player.h"
#include "core_game/animation/layer_and_left_to_right_x_player.h"
#include "core_game/animation/layer_order_player.h"
#include "core_game/animation/left_to_right_x_player.h"
#include "core_game/animation/lower_y_first_player.h"
#include "core_game/animation/middle_x_first_player.h"
#include "core_game/animation/random_animation_player.h"
#include "foundation/utils/random.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "tests/core_game/core_game_scene_fixture.h"

namespace core_game {
namespace {
using testing_support::FixtureTile;
using testing_support::MakeLevel;

// A binary fraction, so that whole frames add up to the fall times exactly.
constexpr double kDt = 1.0 / 64;

// Two layers spread over the whole default board: every column from -8 to 8, rows from -9 to 9.
LevelConfig SpreadLevel(const std::string& animator) {
  std::vector<FixtureTile> tiles;
  for (int x = -8; x <= 8; x += 2) tiles.push_back({x, (x * 9) / 8, 0, TileType::Cup});
  for (int x = -7; x <= 7; x += 2) tiles.push_back({x, -(x * 9) / 7, 1, TileType::Lotus});
  tiles.push_back({0, 9, 1, TileType::Lotus});
  tiles.push_back({0, -9, 1, TileType::Lotus});
  LevelConfig level = MakeLevel(tiles);
  level.initAnimationType = animator;
  return level;
}

struct AnimatorCase {
  const char* name;
  std::function<float(int x, int y, int layer)> fallTime;
  bool spread;
};

const std::vector<AnimatorCase>& Animators() {
  static const std::vector<AnimatorCase> cases = {
      {LayerOrderPlayer::kFullName, [](int, int, int l) { return (l + 8) / 8.0f; }, false},
      {LayerAndLeftToRightXPlayer::kFullName, [](int x, int, int l) { return (x / 5.0f + l + 9) / 8; }, true},
      {LeftToRightXPlayer::kFullName, [](int x, int, int) { return (x + 9) / 8.0f; }, true},
      {LowerYFirstPlayer::kFullName, [](int, int y, int) { return (y * 0.5f + 9) / 8; }, true},
      {MiddleXFirstPlayer::kFullName, [](int x, int, int) { return (2 * std::abs(x) + 12) / 8.0f; }, true},
      {BorderXFirstPlayer::kFullName, [](int x, int, int) { return (14 - std::abs(x)) / 8.0f; }, true},
  };
  return cases;
}

const AnimatorCase& CaseOf(const ILevelInitAnimator& animator) {
  static const std::map<std::string, std::string> names = {
      {typeid(LayerOrderPlayer).name(), LayerOrderPlayer::kFullName},
      {typeid(LayerAndLeftToRightXPlayer).name(), LayerAndLeftToRightXPlayer::kFullName},
      {typeid(LeftToRightXPlayer).name(), LeftToRightXPlayer::kFullName},
      {typeid(LowerYFirstPlayer).name(), LowerYFirstPlayer::kFullName},
      {typeid(MiddleXFirstPlayer).name(), MiddleXFirstPlayer::kFullName},
      {typeid(BorderXFirstPlayer).name(), BorderXFirstPlayer::kFullName},
  };
  const std::string& name = names.at(typeid(animator).name());
  for (const AnimatorCase& c : Animators())
    if (name == c.name) return c;
  throw std::logic_error("no case for " + name);
}

class LevelIntroTest : public testing_support::CoreGameSceneTest {
 protected:
  struct Landing {
    TileStateKey key;
    double seconds = -1;  // when its fall ended; -1 while still falling
  };

  // Play, with the frame that loads the level (and already moves the falls) one of kDt.
  void PlayLevel(const LevelConfig& level) {
    levelRepo->levels = {level};
    mode = std::make_shared<testing_support::FixtureLevelGenerator>(levelRepo);
    foundation::MainContainer::CurrentLevelGenerator() = mode;
    content::RegisterGameContent(h.world());
    h.world().scenes().LoadScene("CoreGame");
    h.Step(kDt);
  }

  std::vector<TileHandler*> Views() const {
    std::vector<TileHandler*> out;
    for (const auto& [key, handler] :
         foundation::CoreGameContainer::ActiveLevelTileDataModelRepo()->TileHandlerCollection)
      out.push_back(Board().FindTileHandler(key));
    return out;
  }

  // Steps frames of kDt until `seconds` after the load, noting when each tile stops moving.
  std::vector<Landing> WatchFalls(double seconds) {
    std::vector<TileHandler*> views = Views();
    std::vector<Landing> landings;
    for (TileHandler* view : views)
      landings.push_back({{view->GetTileGridPosition(), view->GetTileLayerNumber()}, -1});
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int frame = 2; frame <= frames; ++frame) {
      h.Step(kDt);
      for (size_t i = 0; i < views.size(); ++i)
        if (landings[i].seconds < 0 && !engine::DOTween::IsTweening(&views[i]->transform()))
          landings[i].seconds = frame * kDt;
    }
    return landings;
  }

  // Where the board itself puts the tile of `key`.
  engine::Vec2 BoardPosition(const TileStateKey& key) {
    engine::GameObject* probe = engine::GameObject::Create("probe");
    Board().MoveTileToPlace(probe->transform(), key);
    const engine::Vec2 at = probe->transform().localPosition();
    engine::Destroy(probe);
    return at;
  }

  // Each tile lands no sooner than its pattern's time and within a frame of the latest time its random
  // spread allows, then rests exactly on its cell.
  void ExpectLandings(const std::vector<Landing>& landings, const AnimatorCase& pattern) {
    for (const Landing& landing : landings) {
      SCOPED_TRACE(ToString(landing.key));
      const float t = pattern.fallTime(landing.key.position.x, landing.key.position.y, landing.key.layer);
      const double latest = pattern.spread ? 1.04 * t : t;
      ASSERT_GE(landing.seconds, 0) << "still falling";
      EXPECT_GE(landing.seconds, t - 1e-6);
      EXPECT_LT(landing.seconds, latest + kDt + 1e-6);
      const engine::Vec2 rest = BoardPosition(landing.key);
      const engine::Vec2 at = Board().FindTileHandler(landing.key)->transform().localPosition();
      EXPECT_NEAR(at.x, rest.x, 1e-3);
      EXPECT_NEAR(at.y, rest.y, 1e-3);
    }
  }
};

TEST_F(LevelIntroTest, LayerOrderLandsEachLayerTogetherAnEighthOfASecondApart) {
  PlayLevel(SpreadLevel(LayerOrderPlayer::kFullName));
  for (TileHandler* view : Views())
    EXPECT_GT(view->transform().localPosition().y,
              BoardPosition({view->GetTileGridPosition(), view->GetTileLayerNumber()}).y + 11000)
        << "starts far above its cell";
  for (const Landing& landing : WatchFalls(1.5))
    EXPECT_DOUBLE_EQ(landing.seconds, landing.key.layer == 0 ? 1.0 : 1.125) << ToString(landing.key);
}

class LevelIntroPatternTest : public LevelIntroTest, public ::testing::WithParamInterface<AnimatorCase> {};

TEST_P(LevelIntroPatternTest, LandsEachTileOnItsCellInItsTime) {
  PlayLevel(SpreadLevel(GetParam().name));
  const std::vector<Landing> landings = WatchFalls(4);
  ExpectLandings(landings, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Patterns, LevelIntroPatternTest, ::testing::ValuesIn(Animators()),
                         [](const ::testing::TestParamInfo<AnimatorCase>& info) {
                           std::string name = info.param.name;
                           return name.substr(name.rfind('.') + 1);
                         });

TEST_F(LevelIntroTest, TheDefaultPlaysOnePatternForAWholeLevel) {
  foundation::Random::InitState(7);
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) seen.insert(typeid(RandomAnimationPlayer().Current()).name());
  EXPECT_EQ(seen.size(), 6u) << "every pattern can come up";

  PlayLevel(SpreadLevel(RandomAnimationPlayer::kFullName));
  auto* animator =
      dynamic_cast<RandomAnimationPlayer*>(foundation::CoreGameContainer::LevelInitAnimator().get());
  ASSERT_NE(animator, nullptr);
  const std::vector<Landing> landings = WatchFalls(4);
  ExpectLandings(landings, CaseOf(animator->Current()));
}

TEST_F(LevelIntroTest, AnUnknownAnimatorNameFallsBackToTheDefaultWithAWarning) {
  const std::string name = "Features.CoreGame.Script.HumbleObject.Animation.NoSuchPlayer";
  engine::LogCapture log;
  PlayLevel(SpreadLevel(name));
  EXPECT_TRUE(log.Contains("\"" + name + "\"")) << "the warning names what the level asked for";
  auto* animator =
      dynamic_cast<RandomAnimationPlayer*>(foundation::CoreGameContainer::LevelInitAnimator().get());
  ASSERT_NE(animator, nullptr);
  ExpectLandings(WatchFalls(4), CaseOf(animator->Current()));
}

TEST_F(LevelIntroTest, FallsIgnoreTheGameTimeScale) {
  PlayLevel(SpreadLevel(LayerOrderPlayer::kFullName));
  engine::Time::SetTimeScale(0);
  for (const Landing& landing : WatchFalls(1.5)) EXPECT_GT(landing.seconds, 0) << ToString(landing.key);
  engine::Time::SetTimeScale(1);
}

// The fall is looks only: a landed tile can be played while the rest of the board is still coming down,
// and whether a tile can be played at all is the cover pass's call from the first frame.
TEST_F(LevelIntroTest, TilesArePlayableWhileOthersStillFall) {
  LevelConfig level = MakeLevel({{-8, 0, 0, TileType::Cup},
                                 {-6, 0, 0, TileType::Cup},
                                 {8, 0, 0, TileType::Cup},
                                 {8, 0, 1, TileType::Lotus},
                                 {6, 4, 0, TileType::Lotus},
                                 {4, -4, 0, TileType::Lotus}});
  level.initAnimationType = LeftToRightXPlayer::kFullName;
  PlayLevel(level);
  EXPECT_TRUE(Tile(8, 0, 1)->GetTileActiveness()) << "free while still far above the board";
  EXPECT_FALSE(Tile(8, 0, 0)->GetTileActiveness()) << "covered, although its cover has not landed";

  h.RunFor(0.4, kDt);  // x = -8 and -6 are down by 0.39 s, x = 4 and beyond take over 1.6 s
  ASSERT_TRUE(engine::DOTween::IsTweening(&Tile(8, 0, 1)->transform()));
  TapTile(-8, 0);
  TapTile(-6, 0);
  h.RunFor(0.1, kDt);
  EXPECT_EQ(State(-8, 0), TileState::Collected);
  EXPECT_EQ(State(-6, 0), TileState::Collected);
  EXPECT_TRUE(engine::DOTween::IsTweening(&Tile(4, -4)->transform())) << "the others keep falling";
}

// A tap on a tile still settling takes it off its fall: it ends in the bar, not back on its cell. The
// edge tile's fall under MiddleXFirst lasts 3.5 s, so it is nearly still at its lowest point (about
// 2.7 s) and its fall would end long after the flight into the bar.
TEST_F(LevelIntroTest, ATileTappedOnItsWayDownStaysInTheBar) {
  LevelConfig level = testing_support::FreeTiles({TileType::Cup, TileType::Cup, TileType::Cup,
                                                  TileType::Lotus, TileType::Lotus, TileType::Lotus,
                                                  TileType::Wave, TileType::Wave, TileType::Wave});
  level.initAnimationType = MiddleXFirstPlayer::kFullName;
  PlayLevel(level);
  const TileGridPosition edge = testing_support::FreeCell(8);
  ASSERT_EQ(edge.x, 8);
  h.RunFor(2.75, kDt);
  TileHandler* tile = Tile(edge.x, edge.y);
  ASSERT_TRUE(engine::DOTween::IsTweening(&tile->transform())) << "still landing";
  TapTile(edge.x, edge.y);
  h.RunFor(1.5, kDt);
  EXPECT_EQ(State(edge.x, edge.y), TileState::Collected);
  EXPECT_NE(tile->transform().parent(), Board().GetLayer(0));
  EXPECT_NEAR(tile->transform().localPosition().y, 0, 1e-3) << "on the bar's line";
}

}  // namespace
}  // namespace core_game
