/*
 * Checks how the bonus counters show a gain: the number counts up, pieces fly to the icon and the
 * plate swells for a moment. Gains come either from tapping tiles or straight from the bonus
 * manager. Watch then steps the scene and records what one counter shows in each frame, and the
 * tests turn differences between those frame numbers into seconds at 60 frames a second.
 */
#include "core_game/bonus/game_bonus_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core_game/bonus/game_bonus_manager.h"
#include "foundation/utils/localization_utils.h"
#include "tests/core_game/core_game_scene_fixture.h"

namespace core_game {
namespace {

using foundation::CoreGameContainer;
using testing_support::CoreGameSceneTest;
using testing_support::FreeTiles;

// The counters show Persian digits, so expected numbers go through the same conversion before they
// are compared with the text.
std::string Persian(int v) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(v));
}

// What one counter showed, frame by frame, while a gain played out.
struct Playback {
  std::set<uint64_t> pieces;  // every flying piece seen under the counter's icon
  // Frames are numbered from 0 at the start of the Watch call, and -1 means the event was not
  // seen.
  int firstPieceFrame = -1, lastPieceFrame = -1;
  int tallyFrame = -1;  // the gain was counted
  int endCountFrame = -1;
  bool sawBetween = false;
  float maxScale = 1;
};

class GameBonusViewTest : public CoreGameSceneTest {
 protected:
  GameBonusView& View() {
    GameBonusView* view = CoreGameContainer::GameBonusView().Get();
    EXPECT_NE(view, nullptr);
    return *view;
  }
  GameBonusManager& Bonus() { return *CoreGameContainer::GameBonusManager(); }

  // Steps `frames` frames, watching the counter for a gain from `begin` to `end`.
  Playback Watch(engine::Text& text, engine::RectTransform& plate, engine::RectTransform& icon, int begin,
                 int end, int frames, std::function<const int*()> tally = {}) {
    Playback p;
    for (int f = 0; f < frames; ++f) {
      h.Step();
      for (int i = 0; i < icon.childCount(); ++i) {
        // A piece stays under the icon for many frames, so it is counted by identity. Index and
        // generation are packed into one key, which keeps two pieces apart even if they share an
        // index.
        auto id = icon.GetChild(i)->gameObject().Id();
        if (p.pieces.insert((uint64_t(id.index) << 32) | id.generation).second) {
          if (p.firstPieceFrame < 0) p.firstPieceFrame = f;
          // Set only when a new piece appears, so it ends as the frame in which the last piece set
          // out, not the one in which it landed.
          p.lastPieceFrame = f;
        }
      }
      // Without a tally function this is skipped and tallyFrame stays -1.
      if (tally && *tally() == end && p.tallyFrame < 0) p.tallyFrame = f;
      if (text.text == Persian(end) && p.endCountFrame < 0) p.endCountFrame = f;
      if (text.text != Persian(begin) && text.text != Persian(end)) p.sawBetween = true;
      p.maxScale = std::max(p.maxScale, plate.localScale.x);
    }
    return p;
  }
};

TEST_F(GameBonusViewTest, ACoinSetCountsUpWhileTwentyFiveCoinsFlyIn) {
  Play(FreeTiles({TileType::Coin, TileType::Coin, TileType::Coin, TileType::Tree, TileType::Tree}));
  GameBonusView& view = View();
  EXPECT_EQ(view.coinText->text, "۰");
  EXPECT_EQ(view.luckyPlantText->text, "۰");
  EXPECT_EQ(view.allLuckyPlantsNumber->text, "۲") << "the level's lucky-plant tiles";

  for (int i = 0; i < 3; ++i) TapFree(i);
  int coins = 0;
  // The tally has to be watched as well as the text, because the coins are counted some frames
  // after the taps and the timings below are measured from that moment.
  Playback p = Watch(*view.coinText, *view.coin, *view.coinIcon, 0, 100, 180, [&] {
    coins = Bonus().GetBonus(BonusType::Coin);
    return &coins;
  });

  EXPECT_EQ(Bonus().GetBonus(BonusType::Coin), 100);
  EXPECT_EQ(view.coinText->text, "۱۰۰");
  EXPECT_TRUE(p.sawBetween) << "the number counts, it does not jump";
  // The eased count reads its last whole number a little before the tween ends.
  EXPECT_NEAR((p.endCountFrame - p.tallyFrame) / 60.0, 0.65, 0.06);
  // One coin flies for every four gained, so 100 / 4 = 25, and 25 coins have 24 gaps between them:
  // 24 × 0.05 = 1.2 s from first to last.
  EXPECT_EQ(p.pieces.size(), 25u);
  EXPECT_NEAR((p.lastPieceFrame - p.firstPieceFrame) / 60.0, 24 * 0.05, 0.1) << "one coin every 0.05 s";
  EXPECT_NEAR((p.firstPieceFrame - p.tallyFrame) / 60.0, 0.05, 0.03)
      << "the first coin leaves 0.05 s into the count";
  EXPECT_GT(p.maxScale, 1.05f);
  EXPECT_EQ(view.coinIcon->childCount(), 0) << "every coin is gone once it has landed";
  EXPECT_FLOAT_EQ(view.coin->localScale.x, 1.f);
  EXPECT_EQ(view.luckyPlantText->text, "۰");
}

TEST_F(GameBonusViewTest, GainsCountOnFromTheTallyAndSmallOnesSendNoCoin) {
  // The board only serves to bring up the scene; the gains below go straight to the manager.
  Play(FreeTiles({TileType::Lotus}));
  GameBonusView& view = View();

  Bonus().CacheBonus(BonusType::Coin, 3, {100, 100, 0});
  Playback small = Watch(*view.coinText, *view.coin, *view.coinIcon, 0, 3, 60);
  EXPECT_EQ(view.coinText->text, "۳");
  EXPECT_TRUE(small.pieces.empty()) << "3 / 4 coins round down to none";

  // A second gain while the first still counts starts from the tally, not from what is shown.
  Bonus().CacheBonus(BonusType::Coin, 8, {100, 100, 0});
  // Ten frames are about 0.17 s, well short of the 0.65 s a count takes, so the next gain arrives
  // while the number is still on its way from 3 to 11.
  Playback first = Watch(*view.coinText, *view.coin, *view.coinIcon, 3, 11, 10);
  Bonus().CacheBonus(BonusType::Coin, 8, {100, 100, 0});
  Playback second = Watch(*view.coinText, *view.coin, *view.coinIcon, 11, 19, 120);
  EXPECT_EQ(view.coinText->text, "۱۹");
  EXPECT_EQ(Bonus().GetBonus(BonusType::Coin), 19);
  // A coin of the first gain may still be flying during the second watch. Merging the sets counts
  // it once, where adding their sizes would count it twice.
  std::set<uint64_t> coins = first.pieces;
  coins.insert(second.pieces.begin(), second.pieces.end());
  EXPECT_EQ(coins.size(), 4u) << "two coins for each gain of 8";

  // A refused type throws and must leave the coin tally at 19.
  EXPECT_THROW(Bonus().CacheBonus(static_cast<BonusType>(2), 1, {}), std::out_of_range);
  EXPECT_EQ(Bonus().GetBonus(BonusType::Coin), 19);
}

TEST_F(GameBonusViewTest, ALuckyPlantFliesFromItsTileAtTheBoardsZoom) {
  LevelConfig level = FreeTiles({TileType::Tree});
  // FreeTiles builds its level at zoom 1, so the zoom is changed before Play lays the board out.
  level.levelZoomSize = 0.5f;
  Play(level);
  GameBonusView& view = View();
  EXPECT_EQ(view.allLuckyPlantsNumber->text, "۱");

  TapFree(0);
  h.Step();
  ASSERT_EQ(view.luckyPlantIcon->childCount(), 1);
  // Use this reference only before the Watch below, by whose end the piece has left the icon.
  const engine::RectTransform& piece = *view.luckyPlantIcon->GetChild(0);
  // The limit sits a little above the zoom of 0.5 because a frame has already passed since the
  // tap.
  EXPECT_LT(piece.localScale.x, 0.6f) << "born at the board's zoom";
  Playback p = Watch(*view.luckyPlantText, *view.luckyPlant, *view.luckyPlantIcon, 0, 1, 60);

  EXPECT_EQ(Bonus().GetBonus(BonusType::LuckyPlant), 1);
  EXPECT_EQ(view.luckyPlantText->text, "۱");
  EXPECT_EQ(view.luckyPlantIcon->childCount(), 0);
  EXPECT_EQ(view.coinText->text, "۰");
}

}  // namespace
}  // namespace core_game
