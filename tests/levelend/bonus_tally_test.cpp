/*
 * Checks what the end of a level does with the coins and lucky plants cached during play. The
 * tests start a level through the fixture, end it, then read the pending gains and the plant count
 * in the prefs. On a win, coins reach only the pending gains, while plants reach both places; on a
 * loss neither place changes.
 */
#include <gtest/gtest.h>

#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/model/level_config.h"
#include "core_game/popups/lose_popup.h"
#include "core_game/popups/return_to_game_popup.h"
#include "platform/engine/prefs.h"
#include "platform/engine/testing/input_injection.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

using core_game::BonusType;
using core_game::GameBonusManager;
using core_game::LevelTag;

class BonusTallyTest : public LevelEndTest {
 protected:
  GameBonusManager& Bonus() { return *CoreGameContainer::GameBonusManager(); }
  // The -1 default means the key was never written, which tells an untouched count apart from a
  // stored zero.
  int StoredPlants() { return h.world().prefs().GetInt(GameBonusManager::kLuckyPlantNumberKey, -1); }
};

TEST_F(BonusTallyTest, AWinHandsTheTallyOverMultipliedByTheDifficulty) {
  struct Case {
    LevelTag tag;
    int multiplier;
  };
  for (const Case& c : {Case{LevelTag::normal, 1}, Case{LevelTag::hard, 3}, Case{LevelTag::veryHard, 5},
                        Case{LevelTag::extremeHard, 7}}) {
    SCOPED_TRACE(static_cast<int>(c.tag));
    // The rounds share one harness, so gains, coins and plants start afresh each time. For
    // veryHard, 100 coins become 500 and the 4 stored plants become 4 + 2 * 5 = 14.
    Gains() = {};
    Data().SetPlayerCoin(40);
    h.world().prefs().SetInt(GameBonusManager::kLuckyPlantNumberKey, 4);
    PlayMain(0);
    // Overrides the difficulty of the level already loaded, so level 0 serves all four cases.
    CoreGameContainer::ActiveLevelConfig()->levelTag = c.tag;
    Bonus().CacheBonus(BonusType::Coin, 100, {0, 0, 0});
    Bonus().CacheBonus(BonusType::LuckyPlant, 1, {0, 0, 0});
    Bonus().CacheBonus(BonusType::LuckyPlant, 1, {0, 0, 0});

    Level().WinLevel();

    EXPECT_EQ(Gains().Coin, 100 * c.multiplier);
    EXPECT_EQ(Data().PlayerCoin(), 40) << "the home screen credits the coins";
    EXPECT_EQ(Gains().LuckyPlant, 2 * c.multiplier);
    EXPECT_EQ(StoredPlants(), 4 + 2 * c.multiplier) << "the plants go straight to the player";
    EXPECT_TRUE(Gains().HasChanged);
    MainContainer::PopupManager()->RemoveAllPopups();
  }
}

// Coins are added to what was pending, so 250 stays; the plant gain is replaced, so 3 becomes 0.
// The stored count reads 0 rather than -1 because the win writes the key even without plants.
TEST_F(BonusTallyTest, AWinWithoutBonusTilesStillMarksTheGainsAndKeepsPendingCoins) {
  Gains() = {};
  Gains().Coin = 250;
  Gains().LuckyPlant = 3;
  PlayMain(0);
  Level().WinLevel();
  EXPECT_TRUE(Gains().HasChanged);
  EXPECT_EQ(Gains().Coin, 250);
  EXPECT_EQ(Gains().LuckyPlant, 0);
  EXPECT_EQ(StoredPlants(), 0);
}

TEST_F(BonusTallyTest, ALostLevelCreditsNothing) {
  Data().SetPlayerHeart(3);
  Data().SetPlayerCoin(40);
  PlayMain(0);
  Bonus().CacheBonus(BonusType::Coin, 100, {0, 0, 0});
  Bonus().CacheBonus(BonusType::LuckyPlant, 1, {0, 0, 0});

  Level().LoseLevel();
  Settle();
  ASSERT_NE(Active<core_game::ReturnToGamePopup>(), nullptr);
  // A loss first brings the revive offer; the lose popup comes only once that is declined.
  engine::testkit::PressBack(h);  // no revive
  h.Frames(2);
  Settle();
  auto* lose = Active<core_game::LosePopup>();
  ASSERT_NE(lose, nullptr);
  EXPECT_FALSE(Gains().HasChanged);
  EXPECT_EQ(Gains().Coin, 0);
  EXPECT_EQ(Gains().LuckyPlant, 0);
  EXPECT_EQ(StoredPlants(), -1);

  // Coins are credited outside the level, so the balance is read again after leaving it.
  lose->GoToMenu();
  h.Frames(5);
  EXPECT_EQ(Data().PlayerCoin(), 40);
  EXPECT_EQ(StoredPlants(), -1);
}

}  // namespace
}  // namespace levelend_test
