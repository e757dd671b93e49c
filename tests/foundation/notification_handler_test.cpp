/*
 * Checks notification sending, permission requests, emoji escapes and sprite files. The
 * notification tests put a fake service behind the shared service pointer, act through the
 * handler, builder or requester, and then read what the fake recorded. The emoji test needs no
 * fixture, and the sprite test writes real files under the temporary directory.
 */
#include "foundation/notifications/notification_handler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/notifications/emojis_config.h"
#include "foundation/notifications/notification_builder.h"
#include "foundation/notifications/notification_permission_requester.h"
#include "foundation/notifications/sprite_io_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/harness.h"
#include "platform/services/notifications/fake_notification_service.h"

namespace {

using foundation::NotificationBuilder;
using foundation::NotificationHandler;
using namespace std::chrono_literals;

constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

class NotificationHandlerTest : public ::testing::Test {
 protected:
  // The fake must be in place before a test builds a handler, because the handler's constructor
  // already asks for the permission and registers the channel. The fixed clock makes fire times
  // exact.
  void SetUp() override {
    service.now = platform::NotificationService::Clock::time_point(1'700'000'000s);
    platform::NotificationService::SetShared(&service);
  }
  // The fake is a member of the fixture, so the shared pointer must be cleared before it is
  // destroyed, or it would dangle into the next test.
  void TearDown() override { platform::NotificationService::SetShared(nullptr); }

  engine::testkit::Harness harness;
  platform::FakeNotificationService service;
};

TEST_F(NotificationHandlerTest, AsksForThePermissionThenRegistersTheChannelFromItsAsset) {
  NotificationHandler handler;
  EXPECT_EQ(service.permissionRequests, std::vector<std::string>{kPermission});
  // The permission has not been granted at this point, yet the channel is registered all the same.
  ASSERT_EQ(service.channels.size(), 1u);
  EXPECT_EQ(service.channels[0].id, "kashi_reminders");
  EXPECT_EQ(service.channels[0].importance, platform::NotificationImportance::Default);
  EXPECT_EQ(handler.ChannelId(), "kashi_reminders");

  service.granted.insert(kPermission);
  NotificationHandler again;
  EXPECT_EQ(service.permissionRequests.size(), 1u);  // granted: not asked again
}

TEST_F(NotificationHandlerTest, SendsOnTheChannelAndCancelsById) {
  NotificationHandler handler;
  const int id =
      handler.SendNotification(NotificationBuilder().SetTitle("t").SetText("x").SetFireTime(30).Build());
  const auto* sent = service.Find(id);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->channelId, "kashi_reminders");
  handler.CancelNotification(id);
  EXPECT_EQ(service.Find(id), nullptr);
  handler.SendNotification(NotificationBuilder().Build());
  handler.CancelAllNotifications();
  EXPECT_TRUE(service.scheduled().empty());
}

TEST_F(NotificationHandlerTest, FireTimeCountsFromTheDeviceClockAtTheCall) {
  const auto now = *service.now;
  // Fire time is a delay in minutes and may be fractional: 1.5 gives 90 seconds, and 0 means the
  // current time itself.
  EXPECT_EQ(NotificationBuilder().SetFireTime(30).Build().fireTime, now + 30min);
  EXPECT_EQ(NotificationBuilder().SetFireTime(0).Build().fireTime, now);
  EXPECT_EQ(NotificationBuilder().SetFireTime(1.5).Build().fireTime, now + 90s);
  auto n = NotificationBuilder().SetTitle("a").SetText("b").SetGroupName("g").SetGroupSummary(true).Build();
  EXPECT_EQ(n.title, "a");
  EXPECT_EQ(n.text, "b");
  EXPECT_EQ(n.group, "g");
  EXPECT_TRUE(n.groupSummary);
}

TEST_F(NotificationHandlerTest, RequesterAsksOnlyWhereThePlatformAsksAtRunTime) {
  struct Case {
    int sdkLevel;
    bool granted;
    bool asks;
  };
  // Android asks for this permission at run time from level 33 on. Level 32 therefore stays silent
  // even without a grant, 33 without a grant asks, and 34 with a grant has nothing to ask.
  for (const Case& c : {Case{32, false, false}, Case{33, false, true}, Case{34, true, false}}) {
    SCOPED_TRACE(c.sdkLevel);
    service.sdkLevel = c.sdkLevel;
    // The fake lives through the whole loop, so grants and requests from the previous case must be
    // cleared or they would spoil the counts.
    service.granted.clear();
    if (c.granted) service.granted.insert(kPermission);
    service.permissionRequests.clear();
    // Created anew for each case, so a message logged by an earlier case is not counted.
    engine::LogCapture log;
    auto* go = engine::GameObject::Create("Requester");
    go->AddComponent<foundation::NotificationPermissionRequester>();
    harness.Step();
    EXPECT_EQ(service.permissionRequests.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(log.Contains("Notifications are blocked. Please allow to receive updates."), c.asks);
    engine::Destroy(go);
    harness.Step();
  }
}

TEST(EmojisConfigTest, ResolvesEscapesAndReturnsEmptyForUnknownNames) {
  foundation::EmojisConfig config;
  // The doubled backslashes put the escape as plain characters in the config, to be decoded at
  // lookup. The party entry is a surrogate pair: D83C and DF89 combine to U+1F389. The star entry
  // uses the eight-digit form, and the exclamation mark after it must be kept.
  config.emojis = {{"heart", "\\u2764\\uFE0F"}, {"party", "\\uD83C\\uDF89"}, {"star", "\\U0001F31F!"}};
  EXPECT_EQ(config.TryGetEmoji("heart"), "\u2764\uFE0F");
  EXPECT_EQ(config.TryGetEmoji("party"), "\U0001F389");
  EXPECT_EQ(config.TryGetEmoji("star"), "\U0001F31F!");
  EXPECT_EQ(config.TryGetEmoji("crown"), "");
}

TEST(SpriteIOHandlerTest, WritesTheSpritesRectangleAsPngOrReportsWhyNot) {
  engine::testkit::Harness harness;
  const auto dir = std::filesystem::temp_directory_path() / "kashi-sprite-io-test";
  // Leftovers of an interrupted run would otherwise let the existence check below pass without a
  // new file.
  std::filesystem::remove_all(dir);
  foundation::SpriteIOHandler::SetPersistentDataPath(dir);
  auto texture = std::make_shared<engine::Texture>();
  texture->width = 4;
  texture->height = 4;
  texture->pixels.assign(16, 0xFF3366CCu);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->key = "icon";
  sprite->texture = texture;
  sprite->rect = {1, 1, 2, 3};

  engine::LogCapture log;
  const std::string path = foundation::SpriteIOHandler::SaveSprite(sprite, "icon.png");
  EXPECT_EQ(path, (dir / "icon.png").string());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(log.Contains("Sprite saved to "));

  // Failures are reported by an empty path and a log message, not by an exception. A null sprite
  // and an empty rectangle have different messages.
  EXPECT_EQ(foundation::SpriteIOHandler::SaveSprite(nullptr, "none.png"), "");
  EXPECT_TRUE(log.Contains("Sprite is not assigned!"));
  sprite->rect = {0, 0, 0, 0};
  EXPECT_EQ(foundation::SpriteIOHandler::SaveSprite(sprite, "empty.png"), "");
  EXPECT_TRUE(log.Contains("Failed to encode texture to PNG."));

  foundation::SpriteIOHandler::DeleteSprite(path);
  EXPECT_FALSE(std::filesystem::exists(path));
  // Deleting a file that is already gone only logs a message.
  foundation::SpriteIOHandler::DeleteSprite(path);
  EXPECT_TRUE(log.Contains("Sprite is not exists!"));
  // The data path is static and outlives this test, so it is reset before the directory is
  // removed.
  foundation::SpriteIOHandler::SetPersistentDataPath({});
  std::filesystem::remove_all(dir);
}

}  // namespace
