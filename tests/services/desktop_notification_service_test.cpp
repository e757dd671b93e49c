/*
 * Checks a notification schedule that is kept in a JSON file and outlives the service object. The
 * tests imitate a restart by destroying one service in an inner scope and building another on the
 * same file. Fire times are set relative to the service's own clock, with a time in the past
 * meaning due at once, so no test has to wait for one. Due notifications leave the schedule
 * through TakeDue or, once a banner is attached, appear in the harness's world.
 */
#include "platform/services/notifications/desktop_notification_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/services/notifications/notification_banner.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopNotificationService;
using platform::LocalNotification;
using namespace std::chrono_literals;

class DesktopNotificationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kashi-notifications-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Anything left by an earlier run would be loaded as part of the schedule, so the directory is
    // cleared before the test as well as after it.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  DesktopNotificationService::Options Options() { return {dir / "notifications.json", false}; }
  static LocalNotification At(const std::string& title,
                              platform::NotificationService::Clock::time_point when) {
    LocalNotification n;
    n.title = title;
    // The text is derived from the title, so tests can tell notifications apart by title alone.
    n.text = title + " text";
    n.fireTime = when;
    return n;
  }

  fs::path dir;
};

TEST_F(DesktopNotificationServiceTest, ScheduleSurvivesTheGameAndIdsAreNeverReused) {
  int first = 0, second = 0;
  {
    DesktopNotificationService service(Options());
    service.RegisterChannel({"kashi", "Kashi", "reminders", platform::NotificationImportance::High});
    first = service.Schedule("kashi", At("one day", service.Now() + 24h));
    second = service.Schedule("kashi", At("three days", service.Now() + 72h));
    // Cancelled before the restart, so the removal itself has to reach the file.
    service.Cancel(first);
  }
  DesktopNotificationService reopened(Options());
  const int third = reopened.Schedule("kashi", At("hearts", reopened.Now() - 1s));
  EXPECT_GT(first, 0);
  // The last id given out must survive the restart; counting from the start again could give the
  // new notification an id that "three days" still holds.
  EXPECT_GT(third, second);
  auto due = reopened.TakeDue();
  ASSERT_EQ(due.size(), 1u);  // the cancelled one is gone, the three-day one still waits
  EXPECT_EQ(due[0].id, third);
  EXPECT_EQ(due[0].notification.title, "hearts");
  // TakeDue removes what it returns, so a notification is handed out once.
  EXPECT_TRUE(reopened.TakeDue().empty());
}

TEST_F(DesktopNotificationServiceTest, ANoticeUnderItsOwnIdReplacesTheOneBeforeItAcrossRestarts) {
  {
    DesktopNotificationService service(Options());
    service.ScheduleAs(101, "kashi", At("first", service.Now() + 24h));
  }
  DesktopNotificationService reopened(Options());
  // The replacement is due now while the stored one was a day away. A single result titled "again"
  // shows that the old entry was replaced, not joined by a second one.
  reopened.ScheduleAs(101, "kashi", At("again", reopened.Now() - 1s));
  const int assigned = reopened.Schedule("kashi", At("other", reopened.Now() + 1h));
  EXPECT_GT(assigned, 101) << "an id the service gives never takes one chosen by the game";
  auto due = reopened.TakeDue();
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].id, 101);
  EXPECT_EQ(due[0].notification.title, "again");
  // An id is free for use again after its notification was taken; this one lies an hour ahead, so
  // nothing is due yet.
  reopened.ScheduleAs(101, "kashi", At("after it was shown", reopened.Now() + 1h));
  EXPECT_TRUE(reopened.TakeDue().empty());
}

TEST_F(DesktopNotificationServiceTest, DueWhileClosedAreShownEarliestFirstAtTheNextStart) {
  {
    DesktopNotificationService service(Options());
    // Added in the opposite order to their fire times, so the result proves sorting by time and
    // not by insertion.
    service.Schedule("kashi", At("later", service.Now() - 1min));
    service.Schedule("kashi", At("earlier", service.Now() - 2h));
    service.Schedule("kashi", At("future", service.Now() + 1h));
  }
  DesktopNotificationService service(Options());
  auto due = service.TakeDue();
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].notification.title, "earlier");
  EXPECT_EQ(due[1].notification.title, "later");
}

TEST_F(DesktopNotificationServiceTest, DamagedScheduleStartsEmpty) {
  // Writing a file does not create its directory. The temporary stream in the next statement is
  // closed at the end of that statement, so the text is on disk before the service reads it.
  fs::create_directories(dir);
  std::ofstream(dir / "notifications.json") << "{ not json";
  // Created before the service, so that a warning given while it loads the file is counted.
  engine::LogCapture log;
  DesktopNotificationService service(Options());
  EXPECT_TRUE(service.TakeDue().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  // A damaged file must not stop new notifications from being scheduled.
  EXPECT_GT(service.Schedule("kashi", At("x", service.Now() + 1h)), 0);
}

TEST_F(DesktopNotificationServiceTest, BannerShowsDueNotificationsAndCancellingTakesThemDown) {
  // Declared before the service and so destroyed after it, which keeps the world alive as long as
  // the service attached to it.
  engine::testkit::Harness h;
  DesktopNotificationService service(Options());
  service.AttachBanner(h.world());
  auto* banner = h.Find("NotificationBanner")->GetComponent<platform::NotificationBanner>();
  const int full = service.Schedule("kashi", At("قلب هات دوباره پر شد", service.Now() - 1s));
  h.Frames(2);
  ASSERT_EQ(banner->ShownId(), full);
  EXPECT_TRUE(banner->panel.Get()->activeSelf());
  EXPECT_EQ(banner->titleText.Get()->text, "قلب هات دوباره پر شد");

  service.Cancel(full);
  h.Frames(2);
  // Ids given by the service are above 0, which leaves 0 free to mean that nothing is shown.
  EXPECT_EQ(banner->ShownId(), 0);
  EXPECT_FALSE(banner->panel.Get()->activeSelf());

  // A tap dismisses; otherwise it goes by itself after a few seconds.
  const int tapped = service.Schedule("kashi", At("tap me", service.Now() - 1s));
  // The banner looks for due notifications at intervals, so the wait is one full interval and a
  // little more.
  h.RunFor(platform::NotificationBanner::kPollSeconds + 0.1);
  ASSERT_EQ(banner->ShownId(), tapped);
  engine::testkit::Tap(h, "NotificationBanner/Panel");
  h.Step();
  EXPECT_EQ(banner->ShownId(), 0);
  service.Schedule("kashi", At("wait", service.Now() - 1s));
  h.RunFor(platform::NotificationBanner::kPollSeconds + 0.1);
  EXPECT_NE(banner->ShownId(), 0);
  // The banner appeared at some point during the wait before, so a full showing time from here is
  // certain to be past its end.
  h.RunFor(platform::NotificationBanner::kShowSeconds + 0.1);
  EXPECT_EQ(banner->ShownId(), 0);
}

}  // namespace
