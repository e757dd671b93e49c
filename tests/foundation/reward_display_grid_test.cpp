/*
 * Checks how a reward cell words its number, both for plain counts and for rewards that last for a
 * time. The fixture builds the cell and the grid as separate objects, so the grid reaches the view
 * only through the reference a test passes to it. Both tests then read the result back from the
 * cell's text component.
 */
#include "foundation/rewards/reward_display_grid.h"

#include <gtest/gtest.h>

#include "platform/engine/testing/harness.h"

namespace {

using foundation::RewardDisplayGrid;
using foundation::RewardView;

class RewardViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cell = engine::GameObject::Create("Cell");
    view = cell->AddComponent<RewardView>();
    auto* grid = engine::GameObject::Create("Grid")->AddComponent<RewardDisplayGrid>();
    grid->textColor = engine::Color::Hex(0x7A5424);
    this->grid = grid;
    view->value = engine::GameObject::Create("Value", cell)->AddComponent<engine::Text>();
  }
  std::string Text() const { return view->value.Get()->text; }

  engine::testkit::Harness harness;
  RewardView* view = nullptr;
  RewardDisplayGrid* grid = nullptr;
};

TEST_F(RewardViewTest, CountedValuesReadAsTimesThePersianCount) {
  view->ChangeValue(50, engine::Color::Hex(0x112233), "");
  EXPECT_EQ(Text(), "x۵۰");
  EXPECT_EQ(view->value.Get()->color, engine::Color::Hex(0x112233));
  // A suffix takes the place of the leading x: 7 with a unit reads as the digit and the unit, with
  // no space between them.
  view->ChangeValue(7, engine::Color::White(), "ثانیه");
  EXPECT_EQ(Text(), "۷ثانیه");
  view->ChangeValue(0, engine::Color::White(), "");
  EXPECT_EQ(Text(), "");
}

TEST_F(RewardViewTest, TimedRewardsReadAsHoursMinutesAndSeconds) {
  struct Case {
    int seconds;
    bool claimPanel;
    const char* text;
  };
  // A unit of zero drops out beside others: 3601 is 3600 + 1, so it shows hours and seconds but no
  // minutes. claimPanel selects full unit words over single letters.
  const Case cases[] = {
      {90, true, "۱ دقیقه و ۳۰ ثانیه"},
      {90, false, "۱ د ۳۰ ث"},
      {45, true, "۴۵ثانیه"},
      {45, false, "۴۵ث"},
      {3600, true, "۱ ساعت"},
      {86400, true, "۲۴ ساعت"},  // days are counted as hours
      {120, true, "۲ دقیقه"},
      {3661, true, "۱ ساعت و ۱ دقیقه و ۱ ثانیه"},
      {3601, false, "۱ س ۱ ث"},
      {5400, false, "۱ س ۳۰ د"},
      {0, true, "ثانیه"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    grid->ApplyTimerValueForTimedReward(*view, c.seconds, c.claimPanel);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(view->value.Get()->color, grid->textColor);
    EXPECT_EQ(RewardDisplayGrid::TimedRewardText(c.seconds, c.claimPanel), c.text);
  }
}

}  // namespace
