/*
 * Checks how the player's figures become event parameters and how an event carrying them reaches
 * Firebase. SetUp stores known figures, GetParameters reads them when it is called, and SendEvent
 * is a coroutine that holds the event until Firebase's dependency check has completed. Tests
 * therefore step frames before they look at the recorded SDK calls.
 */
#include "online/kpi/data_send_system_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "tests/online/analytics_fixture.h"

namespace analytics_test {
namespace {

using foundation::MainContainer;
using online::DataSendSystemManager;
using online::EventDataType;
using online::PlayerKpiType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// "name=value" per parameter, in order.
std::vector<std::string> Texts(const std::vector<DataSendSystemManager::Parameter>& parameters) {
  // Strings are quoted and integers are not, as in UserName='Tarvik' against Coin=1200, so a
  // figure sent as the wrong type fails the comparison. A value of neither type makes std::get
  // throw.
  std::vector<std::string> texts;
  for (const auto& p : parameters)
    texts.push_back(p.name + "=" +
                    (std::holds_alternative<std::string>(p.value)
                         ? "'" + std::get<std::string>(p.value) + "'"
                         : std::to_string(std::get<int64_t>(p.value))));
  return texts;
}

class KpiTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    auto& data = *MainContainer::DataManager();
    data.Initialize();
    data.SetPlayerName("Tarvik");
    data.SetPlayerAvatarKey("Avatar-03");
    data.SetPlayerAvatarFrameKey("Frame-02");
    data.SetPlayerCoin(1200);
    data.SetPlayerStar(7);
    data.SetPlayerHeart(4);
    data.SetPlayerCacheFromBarPowerup(1);
    data.SetPlayerCacheFromGamePowerup(2);
    data.SetPlayerMagnetPowerup(3);
    // No expected list contains 9, so a group that reported the shuffle count, say as ThirdPowerup
    // in place of the magnet's 3, would be caught.
    data.SetPlayerShufflePowerup(9);
    data.SetPlayerPlusOnePowerup(5);
    data.SetPlayerScore(41);
    data.SetActiveScenarioRoomNumber(2);
    // Written straight to prefs under the data manager's key; it is reported as RoomDoneTask.
    foundation::PrefManager::SaveInt(foundation::DataManager::LastTaskScenarioRoomKey, 1);
  }
  DataSendSystemManager& kpi() { return *MainContainer::DataSendSystemManager(); }
};

TEST_F(KpiTest, EveryGroupInTheOrderAskedWithItsFiguresInOrder) {
  auto parameters = kpi().GetParameters({PlayerKpiType::PersonalData, PlayerKpiType::PrefrenceData,
                                         PlayerKpiType::InventoryData, PlayerKpiType::CoreGameData,
                                         PlayerKpiType::MetaData});
  EXPECT_THAT(Texts(parameters),
              ElementsAre("UserName='Tarvik'", std::string("UniqueId='") + kDevicePublicId + "'",
                          "CohortName='default'", "Avatar='Avatar-03'", "Frame='Frame-02'", "Coin=1200",
                          "Star=7", "Heart=4", "FirstPowerup=1", "SecondPowerup=2", "ThirdPowerup=3",
                          "PlusOnePowerup=5", "Score=41", "Star=7", "ActiveRoom=2", "RoomDoneTask=1"));
}

// Groups are neither merged nor sorted: Star appears in both MetaData and InventoryData, and a
// group asked for twice gives its whole block twice.
TEST_F(KpiTest, StarComesOncePerGroupAndARepeatedGroupRepeats) {
  EXPECT_THAT(Texts(kpi().GetParameters({PlayerKpiType::MetaData, PlayerKpiType::InventoryData})),
              ElementsAre("Star=7", "ActiveRoom=2", "RoomDoneTask=1", "Coin=1200", "Star=7", "Heart=4",
                          "FirstPowerup=1", "SecondPowerup=2", "ThirdPowerup=3", "PlusOnePowerup=5"));
  EXPECT_THAT(Texts(kpi().GetParameters({PlayerKpiType::CoreGameData, PlayerKpiType::CoreGameData})),
              ElementsAre("Score=41", "Score=41"));
  EXPECT_THAT(kpi().GetParameters({}), IsEmpty());
}

TEST_F(KpiTest, FiguresAreTheOnesAtTheTimeOfAsking) {
  foundation::PrefManager::DeleteData(foundation::DataManager::LastTaskScenarioRoomKey);
  auto before = kpi().GetParameters({PlayerKpiType::InventoryData, PlayerKpiType::MetaData});
  MainContainer::DataManager()->SetPlayerCoin(5);
  // The list holds values taken at the call, so setting the coins to 5 afterwards doesn't reach
  // it.
  EXPECT_EQ(Texts(before)[0], "Coin=1200");
  EXPECT_EQ(Texts(before).back(), "RoomDoneTask=0") << "no room done yet reads 0";
}

TEST_F(KpiTest, ValuesOutsideTheEnumerationsAreArgumentErrors) {
  try {
    // A valid group comes first, so one bad entry must fail the whole call instead of yielding a
    // partial list.
    kpi().GetParameters({PlayerKpiType::PersonalData, static_cast<PlayerKpiType>(5)});
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    EXPECT_THAT(error.what(), HasSubstr("playerKpiType"));
  }

  std::string failure;
  // The manager and the output string are passed as parameters, not captured: captures live in the
  // temporary closure, which is gone after this statement, while the coroutine may still be
  // suspended. The error is caught inside because it surfaces at the co_await.
  Run([](DataSendSystemManager& kpi, std::string& out) -> engine::Task<> {
    try {
      co_await kpi.SendEvent(static_cast<EventDataType>(1), "Popup",
                             std::vector<DataSendSystemManager::Parameter>{});
    } catch (const std::out_of_range& error) {
      out = error.what();
    }
  }(kpi(), failure));
  harness.Frames(3);
  EXPECT_THAT(failure, HasSubstr("eventDataType"));
  // Not even the dependency check was started, so the event type is rejected before Firebase is
  // touched.
  EXPECT_THAT(sdks.firebase.calls, IsEmpty());
}

TEST_F(KpiTest, EventWaitsForFirebaseThenCarriesTheParameters) {
  // Set before sending, so the check stays pending until the test completes it by hand.
  sdks.firebase.holdDependencyCheck = true;
  auto send = Run(kpi().SendEvent(EventDataType::FireBase, "Popup_NeedMoreStar_Continue_Btn",
                                  kpi().GetParameters({PlayerKpiType::CoreGameData})));
  harness.Frames(3);
  EXPECT_TRUE(send.IsRunning());
  // After three frames the check is the only call recorded: the event is waiting, and has been
  // neither logged early nor dropped.
  EXPECT_EQ(sdks.firebase.calls, (std::vector<SdkCall>{{"CheckAndFixDependencies", {}}}));

  sdks.firebase.CompleteDependencyCheck(platform::FirebaseDependencyStatus::Available);
  harness.Frames(2);
  EXPECT_FALSE(send.IsRunning());
  EXPECT_EQ(sdks.firebase.calls.back(),
            (SdkCall{"LogEvent", {"Popup_NeedMoreStar_Continue_Btn", "Score=41"}}));
}

TEST_F(KpiTest, ParameterFunctionIsCalledFirstAndNoneMeansNoParameters) {
  int calls = 0;
  // The lambda captures calls by reference, which is sound because the local outlives the frames
  // run below.
  Run(kpi().SendEvent(EventDataType::FireBase, "WithFunction", [&] {
    ++calls;
    return kpi().GetParameters({PlayerKpiType::PrefrenceData});
  }));
  // The std::function is typed but empty. Calling it would throw std::bad_function_call, so
  // SendEvent has to test it first and log the event with its name alone.
  Run(kpi().SendEvent(EventDataType::FireBase, "WithoutFunction",
                      std::function<std::vector<DataSendSystemManager::Parameter>()>()));
  harness.Frames(3);
  EXPECT_EQ(calls, 1);
  // Both events and the dependency check share one call list, so each event is looked for without
  // fixing its position.
  EXPECT_THAT(sdks.firebase.calls,
              testing::Contains(SdkCall{"LogEvent", {"WithFunction", "Avatar=Avatar-03", "Frame=Frame-02"}}));
  EXPECT_THAT(sdks.firebase.calls, testing::Contains(SdkCall{"LogEvent", {"WithoutFunction"}}));
}

}  // namespace
}  // namespace analytics_test
