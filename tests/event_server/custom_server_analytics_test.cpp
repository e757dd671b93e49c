/*
 * Runs the game's own analytics service and developer screen against a local event server, to show
 * that calls made at the top arrive there as the right records. These parts create their clients
 * themselves, so the fixture steers them through process-wide state: default client settings, the
 * device identifier source and the preferences. SetUp replaces that state before a test builds
 * anything, and TearDown puts it back before the base fixture is taken down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "online/analytics/analytics_builder.h"
#include "online/analytics/custom_server_analytics_service.h"
#include "online/event_server/test_event_data_controller.h"
#include "platform/engine/game_object.h"
#include "tests/event_server/event_server_fixture.h"

namespace event_server_test {
namespace {

using ::testing::ElementsAre;

// The game's own clients, made with the default settings, pointed at the test server.
class GameClientTest : public EventServerTest {
 protected:
  void SetUp() override {
    EventServerTest::SetUp();
    foundation::PrefManager::ResetForTests();
    foundation::DeviceIdentifier::SetSource([] { return std::string("device-7f3a"); });
    // DefaultSettings hands out a reference to shared state, so a copy is kept first; without
    // restoring it, later tests would inherit this server's settings.
    saved = DataEventManager::DefaultSettings();
    DataEventManager::DefaultSettings() = Settings();
  }
  void TearDown() override {
    DataEventManager::DefaultSettings() = saved;
    foundation::DeviceIdentifier::SetSource(nullptr);
    foundation::PrefManager::ResetForTests();
    EventServerTest::TearDown();
  }
  DataEventSettings saved;
};

TEST_F(GameClientTest, DataEventsBecomeRecordsOfThePlayer) {
  auto wrapper = online::AnalyticsBuilder()
                     .SetAnalyticsService(std::make_shared<online::CustomServerAnalyticsService>())
                     .Build();
  wrapper->SendDataEvent<online::CustomServerAnalyticsService>("firstOpen", "12/18/2026 10:15:17");
  wrapper->SendReplacingDataEvent<online::CustomServerAnalyticsService>("lastOpen", "12/18/2026 10:15:17");
  wrapper->SendReplacingDataEvent<online::CustomServerAnalyticsService>("lastOpen", "12/19/2026 08:00:00");
  // Three records arrive but two are kept: the second lastOpen overwrites the first, while
  // firstOpen goes by the repeating route.
  ASSERT_TRUE(Received(3));

  EXPECT_THAT(Requests(), ElementsAre(kLogin, kRepeating, kReplacing, kReplacing));
  auto kept = server->Kept();
  ASSERT_EQ(kept.size(), 2u);
  // No user id is passed to the send calls; it comes from the device identifier source set in
  // SetUp.
  for (const auto& record : kept) EXPECT_EQ(record.userId, "device-7f3a");
  EXPECT_EQ(kept[0].eventId, "lastOpen");
  EXPECT_EQ(kept[0].data, "12/19/2026 08:00:00") << "the replacing route keeps the latest";
  EXPECT_EQ(kept[1].eventId, "firstOpen");
  wrapper.reset();
}

TEST_F(GameClientTest, AWorldThatEndsMidSendTakesTheClientWithIt) {
  // Holds up the first login for 200 ms, so the send is still unfinished when the inner world
  // ends.
  server->AddFault({"POST /api/auth/login", 200ms, 0, devserver::Corruption::kNone, 1});
  {
    // A second harness with a world of its own, which ends with this block while the fixture's
    // harness lives on.
    engine::testkit::Harness game;
    auto wrapper = online::AnalyticsBuilder()
                       .SetAnalyticsService(std::make_shared<online::CustomServerAnalyticsService>())
                       .Build();
    foundation::MainContainer::AnalyticsWrapper() = wrapper;
    wrapper->SendDataEvent<online::CustomServerAnalyticsService>("firstOpen", "now");
    // The container still holds the wrapper, so dropping this handle does not end the client
    // early; the end of the world has to do that.
    wrapper.reset();
    game.Frames(3);
    // Without a running task here, the empty server at the end would prove nothing.
    EXPECT_GT(game.world().tasks().RunningCount(), 0u);
  }
  harness.Frames(3);
  // Outlasts the 200 ms delay, so a record sent after the late login answer would have time to
  // show up.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(server->Received().empty());
}

TEST_F(GameClientTest, DeveloperButtonsSendTheTestRecords) {
  engine::Button* replacing = nullptr;
  engine::Button* repeating = nullptr;
  // The buttons are created and handed to the controller inside the callback, so both pointers are
  // set once Instantiate returns and the clicks below can use them.
  auto* root = engine::Instantiate([&](engine::GameObject& screen) {
    replacing = engine::GameObject::Create("Send", &screen)->AddComponent<engine::Button>();
    repeating = engine::GameObject::Create("SendUnlimited", &screen)->AddComponent<engine::Button>();
    auto* controller = screen.AddComponent<online::event_server::TestEventDataController>();
    controller->sendRecord = replacing;
    controller->sendRecordUnlimited = repeating;
  });
  replacing->onClick.Invoke();
  repeating->onClick.Invoke();
  ASSERT_TRUE(Received(2));
  for (const auto& record : server->Received()) {
    EXPECT_EQ(record.eventId, "TestEventData2");
    EXPECT_EQ(record.userId, "TestEventData2");
    EXPECT_EQ(record.data, "TestEventData2");
  }
  // Records arrive in the order of the clicks, so index 0 belongs to the replacing button and
  // index 1 to the repeating one.
  EXPECT_FALSE(server->Received()[0].repeating);
  EXPECT_TRUE(server->Received()[1].repeating);
  engine::Destroy(root);
  harness.Step();
}

}  // namespace
}  // namespace event_server_test
