// The seven-day calendar on the real main menu, on a server clock the test sets: which day each visit
// offers and what it stores, the calendar's cells, and closing it paying once.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/composition/layer_wiring.h"
#include "foundation/clock/server_time_source.h"
#include "foundation/clock/time_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/utils/date_time.h"
#include "home/daily_reward/daily_reward_config.h"
#include "home/daily_reward/daily_reward_item.h"
#include "home/daily_reward/daily_reward_item_collection.h"
#include "home/daily_reward/daily_reward_popup.h"
#include "home/daily_reward/daily_reward_token_generator.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/remote_config/remote_config_manager.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/home/main_menu_fixture.h"
#include "tests/shared/recording_analytics.h"

namespace home_test {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using foundation::PrefManager;
using home::DailyRewardPopup;
using Tokens = home::DailyRewardTokenGenerator;

constexpr int64_t kHour = foundation::TimeSpan::TicksPerHour;

// All moments lie in December 2026 and in UTC, because the calendar compares UTC days and a local
// time would shift the boundaries.
int64_t At(int day, int hour, int minute = 0, int second = 0) {
  return DateTime::FromParts(2026, 12, day, hour, minute, second, DateTimeKind::Utc).Ticks();
}

class DailyRewardTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    // The time source reads serverNow through this fixture at the moment of the request, so a test
    // can change the clock between visits just by assigning the field.
    foundation::ServerTimeSource::Set(
        {[](float) -> engine::Task<bool> { co_return true; },
         [this]() -> engine::Task<std::optional<foundation::ServerTimeResponse>> {
           co_return foundation::ServerTimeResponse{serverNow};
         }});
  }
  void TearDown() override {
    // The time source set above captures this fixture, so the wiring is run again before the
    // fixture is destroyed.
    foundation::WireLowerLayers();
    MainMenuTest::TearDown();
  }
  // An empty optional leaves its key unwritten, which differs from storing 0: a missing start
  // means a first run, and a missing count means no day has been given yet.
  void Store(std::optional<int64_t> start, std::optional<int> count) {
    if (start) PrefManager::SaveLong(Tokens::StartDateToken, *start);
    if (count) PrefManager::SaveInt(Tokens::SequenceDayCountToken, *count);
  }
  // The main menu opened, and on until its check has had the server's time and the configuration.
  void Visit() {
    OpenMenu();
    // Both the server time and the configuration must have arrived, or a missing calendar would
    // prove nothing. A failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(StepUntil([] {
      const auto& remote = MainContainer::RemoteConfigManager();
      return MainContainer::TimeManager()->onlineInitialized() && remote && remote->IsFetched();
    }));
    // Further frames let the menu act on what has just arrived.
    h.Frames(5);
  }
  DailyRewardPopup* Calendar() { return FindInScene<DailyRewardPopup>(); }
  // Recorders of the two services the calendar reports its rewards to.
  void RecordAnalytics() {
    // This replaces the app's analytics, so it is called after Visit to keep reports from opening
    // the menu out of the lists.
    auto analytics = std::make_shared<online::AnalyticsWrapper>();
    analytics->AnalyticsServices.emplace_back(typeid(online::GameAnalyticsService), gameAnalytics);
    analytics->AnalyticsServices.emplace_back(typeid(online::FireBaseAnalyticsService), firebase);
    MainContainer::AnalyticsWrapper() = analytics;
  }
  // Counts scene roots that contain a claim popup, so two popups under one root would count as
  // one.
  int ClaimPopups() {
    int n = 0;
    for (const auto& root : h.world().scenes().GetActiveScene()->rootObjects())
      n += root->GetComponentInChildren<foundation::ClaimRewardPopup>(true) != nullptr;
    return n;
  }

  int64_t serverNow = At(10, 12);
  std::shared_ptr<shared_test::RecordingAnalytics> gameAnalytics =
      std::make_shared<shared_test::RecordingAnalytics>();
  std::shared_ptr<shared_test::RecordingAnalytics> firebase =
      std::make_shared<shared_test::RecordingAnalytics>();
};

// One visit: the keys before it, the server's time at it, and what it offers and leaves stored.
struct DayVisit {
  const char* name;
  std::optional<int64_t> start;
  std::optional<int> count;
  int64_t now;
  int offered;  // -1: no calendar
  // Empty means the count key must not exist after the visit.
  std::optional<int> countAfter;
  // Empty means the start must have moved to the time of the visit.
  std::optional<int64_t> startAfter;
};

// GoogleTest finds this by argument type and prints the case name on failure instead of the raw
// bytes.
void PrintTo(const DayVisit& v, std::ostream* os) {
  *os << v.name;
}

class DailyRewardVisitTest : public DailyRewardTest, public ::testing::WithParamInterface<DayVisit> {};

// The stored count is the zero-based index of the next day to offer, and a visit that offers a day
// stores that index plus one: 3 offers day 3 and leaves 4, while 7 wraps to 0 and leaves 1. A new
// UTC day is enough, even 21 hours after the start. From 23:00 on the 10th, 22:00 on the 12th is
// 47 hours later and continues, but 23:00 is 48 and resets.
TEST_P(DailyRewardVisitTest, OffersTheDayAndStoresWhereTheCycleStands) {
  const DayVisit& v = GetParam();
  Store(v.start, v.count);
  serverNow = v.now;
  Visit();
  DailyRewardPopup* calendar = Calendar();
  if (v.offered < 0) {
    EXPECT_EQ(calendar, nullptr);
  } else {
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->state(), v.offered);
  }
  // Presence is checked apart from the value, so a count wrongly stored on a first run is caught.
  EXPECT_EQ(PrefManager::HasData(Tokens::SequenceDayCountToken), v.countAfter.has_value());
  if (v.countAfter) {
    EXPECT_EQ(PrefManager::LoadInt(Tokens::SequenceDayCountToken, -1), *v.countAfter);
  }
  // A visit that shows nothing on an existing cycle must leave the start alone; moving it would
  // stretch the time allowed before a reset.
  EXPECT_EQ(PrefManager::LoadLong(Tokens::StartDateToken, -1), v.startAfter.value_or(v.now));
}

// Server times are 2026-12-DD HH:MM UTC; "moved" starts are the visit's own time.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyRewardVisitTest,
    ::testing::Values(
        DayVisit{"FirstRunStoresTheStartAndShowsNothing", {}, {}, At(10, 12), -1, {}, {}},
        DayVisit{"NextUtcDayWithoutACountGivesTheFirstDay", At(10, 12), {}, At(11, 9), 0, 1, {}},
        DayVisit{"MidCycleGivesTheCountedDay", At(10, 12), 3, At(11, 1), 3, 4, {}},
        DayVisit{"AfterTheSeventhDayTheCycleStartsAgain", At(10, 12), 7, At(11, 12), 0, 1, {}},
        DayVisit{"StartAt23And47HoursLaterContinues", At(10, 23), 2, At(12, 22), 2, 3, {}},
        DayVisit{"Exactly48HoursLaterResets", At(10, 23), 2, At(12, 23), 0, 1, {}},
        DayVisit{"SecondVisitOnOneUtcDayShowsNothing", At(10, 0, 30), 2, At(10, 18), -1, 2, At(10, 0, 30)},
        DayVisit{"TheLastSecondOfTheDayIsStillThatDay", At(10, 12), 2, At(10, 23, 59, 59) + 5'000'000, -1, 2,
                 At(10, 12)},
        DayVisit{"AClockBehindTheStartShowsNothing", At(10, 12), 2, At(10, 12) - 30 * kHour, -1, 2,
                 At(10, 12)}),
    [](const ::testing::TestParamInfo<DayVisit>& info) { return std::string(info.param.name); });

TEST_F(DailyRewardTest, TheCalendarMarksTodaysCellAmongSevenDays) {
  Store(At(10, 12), {});
  serverNow = At(11, 9);
  Visit();
  DailyRewardPopup* calendar = Calendar();
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(calendar->dailyRewardItemCollections.size(), 7u);
  // Only the first cell may be marked, since a start without a count offers index 0.
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(calendar->dailyRewardItemCollections[i]->IsToday(), i == 0) << i;
  home::DailyRewardItemCollection* first = calendar->dailyRewardItemCollections[0].Get();
  EXPECT_EQ(first->dayNumberText->text, "روز ۱");
  EXPECT_EQ(calendar->dailyRewardItemCollections[6]->dayNumberText->text, "روز ۷");
  // The built-in first day: fifty coins, shown at the normal size.
  auto* item = first->itemContainer->gameObject().GetComponentInChildren<home::DailyRewardItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->countText->text, "x۵۰");
  EXPECT_FLOAT_EQ(item->transform().localScale.x, 1.f);
}

TEST_F(DailyRewardTest, TheSpecialDaysThreeRewardsAreReportedAndGrantedOnceThroughOneClaim) {
  // A count of 6 offers index 6, the seventh and special day.
  Store(At(10, 12), 6);
  serverNow = At(11, 12);
  Visit();
  DailyRewardPopup* calendar = Calendar();
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(calendar->state(), 6);
  auto* item = calendar->dailyRewardItemCollections[6]
                   ->itemContainer->gameObject()
                   .GetComponentInChildren<home::DailyRewardItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->transform().localScale.x, home::DailyRewardItem::kSpecialScale);
  RecordAnalytics();
  // Balances are taken with the calendar already open, because opening it pays nothing and the
  // grant comes with closing.
  const int coins = Data().PlayerCoin(), magnets = Data().PlayerMagnetPowerup(),
            plusOnes = Data().PlayerPlusOnePowerup();

  // A double tap on the claim button, and the cross while the calendar animates out.
  calendar->closeButtons[0]->onClick.Invoke();
  calendar->closeButtons[0]->onClick.Invoke();
  // Two frames are few enough that the closing calendar still exists and its second button can be
  // pressed.
  h.Frames(2);
  DailyRewardPopup* closing = Calendar();
  ASSERT_NE(closing, nullptr) << "still animating out";
  EXPECT_TRUE(closing->IsClosing());
  closing->closeButtons[1]->onClick.Invoke();
  // Three seconds let the closing animation end and the claim popup appear.
  h.RunFor(3);

  // Three close presses were made, so any repeated grant would show up as a multiple of 300 coins
  // or of 2 powerups.
  EXPECT_EQ(Data().PlayerCoin(), coins + 300);
  EXPECT_EQ(Data().PlayerMagnetPowerup(), magnets + 2);
  EXPECT_EQ(Data().PlayerPlusOnePowerup(), plusOnes + 2);
  const std::vector<std::string> sent = {"DailyReward_Receive_coin", "DailyReward_Receive_MagnetPowerup",
                                         "DailyReward_Receive_PlusOnePowerup"};
  // Comparing whole lists checks the order of the reports and also that none was sent twice.
  EXPECT_EQ(gameAnalytics->events, sent);
  EXPECT_EQ(firebase->events, sent);
  EXPECT_EQ(ClaimPopups(), 1);
  EXPECT_EQ(Calendar(), nullptr);
}

TEST_F(DailyRewardTest, LeavingWithTheCalendarOpenUsesTheDayUpWithoutPaying) {
  // A count of 1 offers index 1 and stores 2 as soon as the calendar opens, before anything is
  // claimed.
  Store(At(10, 12), 1);
  serverNow = At(11, 12);
  Visit();
  ASSERT_NE(Calendar(), nullptr);
  const int coins = Data().PlayerCoin();
  // The next main menu of the same run, on the same day: no calendar again, nothing granted.
  Visit();
  // The first visit moved the start to this same UTC day, so the second one finds nothing to
  // offer.
  EXPECT_EQ(Calendar(), nullptr);
  EXPECT_EQ(Data().PlayerCoin(), coins);
  // The count stays at 2; a second advance would skip a day of the cycle.
  EXPECT_EQ(PrefManager::LoadInt(Tokens::SequenceDayCountToken, -1), 2);
}

TEST(DailyRewardConfigTest, ReadsDaysAndRewardsInOrderAndRefusesADayGivenTwice) {
  // Day 1 is written before day 0 on purpose: days are found by their key, while the rewards
  // inside a day keep the order of the text.
  const char* text = R"({"dayCount": 2, "stepRewardPairs": {"items": [
      {"Key": 1, "Value": {"IsSpecial": true, "rewardModels": {"items": [
        {"Key": {"icon": "daily/Magnet", "ribbon": "daily/Ribbon-Special"}, "Value": {"Type": 3, "value": 2}},
        {"Key": {"icon": "daily/Coins", "ribbon": "daily/Ribbon-Special"}, "Value": {"Type": 0, "value": 90}}]}}},
      {"Key": 0, "Value": {"rewardModels": {"items": []}}}]}})";
  auto config = foundation::JsonSerializationUtility::Deserialize<home::DailyRewardConfig>(text);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->DayCount(), 2);
  EXPECT_EQ(config->GetStepRewardPairsCount(), 2);
  const home::DailyRewardModel* special = config->GetDailyRewardModel(1);
  ASSERT_NE(special, nullptr);
  EXPECT_TRUE(special->IsSpecial);
  ASSERT_EQ(special->rewardModels.size(), 2u);
  EXPECT_EQ(special->rewardModels[0].first.icon, "daily/Magnet");
  EXPECT_EQ(special->rewardModels[1].second.value, 90);
  // A day without an entry gives null, so callers must check before using the result.
  EXPECT_EQ(config->GetClaimRewards(7), nullptr);
  EXPECT_THROW(config->ExportConfig(), std::logic_error);

  // A repeated day key throws out of Deserialize; neither entry silently wins over the other.
  EXPECT_THROW(foundation::JsonSerializationUtility::Deserialize<home::DailyRewardConfig>(
                   R"({"stepRewardPairs": {"items": [{"Key": 0, "Value": {}}, {"Key": 0, "Value": {}}]}})"),
               std::invalid_argument);
}

}  // namespace
}  // namespace home_test
