/*
 * Runs the boot scene to the main menu and checks what the player is left with: inventory, stored
 * flags, reminders, frame rate and the objects that outlive a scene load. A start-up test sets its
 * assets or stored values, calls NewRun for a fresh world over the same database, then StartUp,
 * which steps in real time and returns the milestones. The fake notification service belongs to
 * the fixture and not to the world, so a second run meets the reminders of the first, and its
 * clock moves only when a test sets it. The last tests need no boot scene and call the screen and
 * splash helpers directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/composition/main_menu_container.h"
#include "app/composition/splash_token_generator.h"
#include "content/devtools/debug_options_panel.h"
#include "content/scenes/run_helpers.h"
#include "foundation/clock/time_tracking_controller.h"
#include "foundation/effects/visual_effect_manager.h"
#include "foundation/effects/visual_effect_player.h"
#include "foundation/loading/loading_player.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/sound/sound_player.h"
#include "foundation/startup/camera_handler.h"
#include "foundation/startup/event_system_handler.h"
#include "foundation/startup/screen_configurator.h"
#include "online/nakama/nakama_manager.h"
#include "online/recovery/game_recovery_manager.h"
#include "platform/engine/screen.h"
#include "platform/services/notifications/desktop_notification_service.h"
#include "platform/services/notifications/notification_banner.h"
#include "tests/startup/startup_fixture.h"

namespace startup_test {
namespace {

using foundation::MainContainer;
using foundation::SplashHandler;
using foundation::SplashTokenGenerator;
using Clock = platform::NotificationService::Clock;

// The start-up schedules its reminders under these fixed ids, so scheduling again replaces the old
// ones instead of adding more.
constexpr int kOneDayId = SplashTokenGenerator::OneDayReminderNotificationId;
constexpr int kThreeDayId = SplashTokenGenerator::ThreeDayReminderNotificationId;

// The notification ids pending, in order.
std::vector<int> Pending(const platform::FakeNotificationService& service) {
  std::vector<int> ids;
  for (const auto& [id, scheduled] : service.scheduled()) ids.push_back(id);
  return ids;
}

// Minutes from the fake clock's now to a scheduled notification.
double MinutesAhead(const platform::FakeNotificationService& service, int id) {
  // A result of -1 marks a notification that is not scheduled. The fake's `now` must be set, as
  // the fixture does in its constructor.
  const auto* scheduled = service.Find(id);
  if (!scheduled) return -1;
  return std::chrono::duration<double>(scheduled->notification.fireTime - *service.now).count() / 60;
}

TEST_F(StartUpTest, AFreshDataFolderEndsWithTheStartingInventoryTheFlagsAndTwoReminders) {
  NewRun();
  // Has to come between NewRun and StartUp: the screen state belongs to the new world, and the
  // start-up works out the frame rate from it, here 144 cut to 120.
  h().world().screen().refreshRate = 144;
  ASSERT_GE(StartUp().mainMenuLoaded, 0) << "the main menu never came";

  foundation::DataManager& data = *MainContainer::DataManager();
  EXPECT_EQ(data.PlayerCoin(), 1000);
  EXPECT_EQ(data.PlayerStar(), 2);
  EXPECT_EQ(data.PlayerCacheFromBarPowerup(), 3);
  EXPECT_EQ(data.PlayerCacheFromGamePowerup(), 3);
  EXPECT_EQ(data.PlayerMagnetPowerup(), 3);
  EXPECT_EQ(data.PlayerPlusOnePowerup(), 3);
  EXPECT_EQ(data.PlayerShufflePowerup(), 0);
  EXPECT_EQ(StoredInt("PlayerInventoryInitialization"), 1);
  EXPECT_EQ(StoredInt("FirstOpen"), 1);
  EXPECT_EQ(StoredInt("RecoveryToken"), 1) << "a fresh install waits for its comparison with the cloud copy";

  const int oneDay = kOneDayId, threeDays = kThreeDayId;
  ASSERT_EQ(Pending(notifications), (std::vector<int>{oneDay, threeDays}));
  // The fake clock stands still, so the offsets match exactly. They are computed, not written as
  // 1440 and 4320, because a daylight-saving change in the machine's time zone would shift them by
  // an hour.
  EXPECT_DOUBLE_EQ(MinutesAhead(notifications, oneDay),
                   SplashHandler::MinutesUntilSameLocalTime(1'800'000'000, 1));
  EXPECT_DOUBLE_EQ(MinutesAhead(notifications, threeDays),
                   SplashHandler::MinutesUntilSameLocalTime(1'800'000'000, 3));
  const auto& reminder = notifications.Find(oneDay)->notification;
  EXPECT_EQ(reminder.title, "دلمون برات تنگ شده");
  EXPECT_EQ(reminder.text, "تارویک منتظره! خیلی وقته به بازی سر نزدی");

  EXPECT_EQ(engine::Application::targetFrameRate(), 120) << "the main menu caps a 144 Hz display";
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
  EXPECT_THAT(sdks.gameAnalytics.calls, ::testing::Contains(platform::SdkCall{"NewDesignEvent", {"Login"}}));
}

TEST_F(StartUpTest, ASecondStartAnHourLaterReplacesBothRemindersAndGrantsNothingMore) {
  NewRun();
  ASSERT_GE(StartUp().mainMenuLoaded, 0);
  // An amount unlike the 1000 of the starting inventory, so a second grant would show.
  MainContainer::DataManager()->SetPlayerCoin(400);

  // The clock moves on by an hour while both reminders of the first start are still pending in the
  // same service.
  notifications.now = *notifications.now + 1h;
  NewRun();
  ASSERT_GE(StartUp().mainMenuLoaded, 0);
  EXPECT_EQ(Pending(notifications), (std::vector<int>{kOneDayId, kThreeDayId}))
      << "the first start's are replaced";
  // A local day lasts 1380 or 1500 minutes across a one-hour clock change, and the tolerance of 60
  // takes in both.
  EXPECT_NEAR(MinutesAhead(notifications, kOneDayId), 1440, 60) << "a day from the second start";
  EXPECT_EQ(MainContainer::DataManager()->PlayerCoin(), 400) << "the starting inventory comes once";
  EXPECT_EQ(MainContainer::DataManager()->PlayerStar(), 2);
}

// The same online block (a server that takes the connection and never answers, so the 2.2 s limit
// decides) against a splash clip either side of it: the main menu waits for whichever ends last.
TEST_F(StartUpTest, TheMainMenuWaitsForTheLaterOfTheSplashClipAndTheOnlineBlock) {
  // Lives through both cases, so the health check gets a connection and runs into its limit, where
  // the fixture's closed port would refuse it at once.
  nettest::SilentServer silent;
  PointAtPort(silent.port());
  WriteAsset("VideoClipDataKeyRepo", R"({"DataKeyPairData":{"KashiSplash":"kashi_splash","Short":"short"}})");
  // A second clip over the same picture, 1 s long, so that it ends well before the 2.2 s limit.
  WriteAsset("short", R"({"still":"video/kashi_splash/000","duration":1.0})", "video");
  struct Case {
    const char* clip;
    double menuNotBefore, menuBy;
  };
  // Each lower bound is the later of the two ends, max(2.5, 2.2) = 2.5 and max(1.0, 2.2) = 2.2,
  // and each upper bound leaves 0.7 s of slack above it.
  const Case cases[] = {{"KashiSplash", 2.5, 3.2},  // the 2.5 s clip outlasts the 2.2 s health limit
                        {"Short", 2.2, 2.9}};       // the clip is long over when the limit passes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    WriteAsset("KavruSplashConfig",
               std::string(R"({"splashVideoClipKey":")") + c.clip + R"(","fadeDuration":0.2})");
    NewRun();
    const Timeline t = StartUp();
    ASSERT_GE(t.mainMenuRequested, 0) << "the main menu never came";
    EXPECT_GE(t.mainMenuRequested, c.menuNotBefore);
    EXPECT_LE(t.mainMenuRequested, c.menuBy);
    // Both marks take the same `now` when they fall in one step of the world, so equal times are
    // allowed.
    EXPECT_LE(t.splashEnded, t.mainMenuRequested + 1e-9);
    EXPECT_FALSE(MainContainer::NakamaManager()->GetServerHealthSync()) << "no session with that server";
  }
}

// Each of these used to leave the game in the boot scene for good.
TEST_F(StartUpTest, AFailingSplashStepOrUpdateCheckStillEndsInTheMainMenuWithTheErrorLogged) {
  struct Case {
    const char* what;
    const char* asset;
    const char* text;
    const char* logged;
  };
  // The text [1] is well-formed JSON but an array, where the splash configuration, for one, is an
  // object. Each case spoils one asset, and its last column is the message the start-up must log
  // while it carries on.
  const Case cases[] = {
      {"a splash configuration that cannot be read", "KavruSplashConfig", "[1]", "❌ Splash video not played"},
      {"the ad library failing to start", "TapSellConfig", "[1]",
       "❌ Start-up step SplashConfigurator failed"},
      {"a splash clip that does not exist", "KavruSplashConfig", R"({"splashVideoClipKey":"Nowhere"})",
       "video not shown"},
      {"the first-run grant failing", "GameRecovery", "[1]",
       "❌ Start-up step CheckForPlayerInventoryInitialization failed"},
      {"AppMetrica failing", "AppMetricaInGameConfig", "[1]", "❌ Start-up step AppMetricaActivator failed"},
      {"the update check failing", "GameVersionDetail", "[1]", "❌ Update check failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The good splash configuration goes in first, because two cases overwrite it and RemoveAsset
    // deletes it at the end of their round. In the opposite order it would wipe out the broken
    // text.
    WriteAsset("KavruSplashConfig", R"({"splashVideoClipKey":"","fadeDuration":0.5})");
    WriteAsset(c.asset, c.text);
    // Each case has to be a first run, or the inventory grant would not be due and its failure
    // would never be reached.
    EraseData();
    NewRun();
    // Drops what the earlier cases logged, so that a match can come only from this start-up.
    log.Clear();
    EXPECT_GE(StartUp(5).mainMenuLoaded, 0) << "the main menu never came";
    EXPECT_TRUE(log.Contains(c.logged));
    // Uncovers the game's own asset again: the test's folder is only put in front of the game's
    // roots, so a file in it hides the one behind.
    RemoveAsset(c.asset);
  }
}

// Live root objects of that name in every loaded scene and among those kept across loads.
int CountRoots(engine::World& world, const std::string& name) {
  std::vector<engine::Scene*> scenes = world.scenes().LoadedScenes();
  // Added by hand so that the objects kept across loads are counted together with those of the
  // ordinary scenes.
  scenes.push_back(&world.scenes().PersistentScene());
  int count = 0;
  for (engine::Scene* scene : scenes)
    for (const auto& root : scene->rootObjects()) count += root->name == name;
  return count;
}

TEST_F(StartUpTest, ARestartAfterALogOutStartsUpAgainOnFreshServicesWhileTheSingletonsStay) {
  NewRun();
  ASSERT_GE(StartUp().mainMenuLoaded, 0);
  RunFor(1);  // the loading screen's fade-out
  engine::World& world = h().world();
  foundation::CameraHandler* camera = MainContainer::CameraHandler().Get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject().scene(), world.scenes().GetSceneByName("MainMenu")) << "the newest camera";
  EXPECT_EQ(CountRoots(world, "Main Camera"), 1);
  // Plain addresses will do for these: the world stays the same through the restart, and the check
  // is that the same objects are still in place.
  auto* eventSystem = MainContainer::EventSystemHandler().Get();
  auto* loadingScreen = MainContainer::LoadingPlayer().Get();
  auto* soundPlayer = MainContainer::SoundPlayer().Get();
  auto* clockDriver = MainContainer::TimeTrackingController().Get();
  // Holding a shared pointer keeps the old manager alive, so the new one cannot be given the same
  // address and the comparison after the restart means something.
  std::shared_ptr<foundation::DataManager> data = MainContainer::DataManager();
  data->SetPlayerCoin(5);

  // What the log-out does: the whole store goes, then the game starts again from its boot scene.
  foundation::PrefManager::DeleteAllData();
  online::GameRecoveryManager::RestartGame();
  // RestartGame has already asked for the boot scene, so the callback returns true and
  // RunBootScene does not load it a second time.
  ASSERT_GE(RunBootScene([] { return true; }, 15).mainMenuLoaded, 0);
  RunFor(1);

  EXPECT_NE(MainContainer::DataManager(), data);
  EXPECT_EQ(MainContainer::DataManager()->PlayerCoin(), 1000) << "the erased store is a first run again";
  EXPECT_EQ(StoredInt("FirstOpen"), 1);
  EXPECT_EQ(Pending(notifications), (std::vector<int>{kOneDayId, kThreeDayId}))
      << "the erased store held no ids, and the start-up still replaced this device's reminders";
  EXPECT_EQ(MainContainer::EventSystemHandler().Get(), eventSystem);
  EXPECT_EQ(MainContainer::LoadingPlayer().Get(), loadingScreen);
  EXPECT_EQ(MainContainer::SoundPlayer().Get(), soundPlayer);
  EXPECT_EQ(MainContainer::TimeTrackingController().Get(), clockDriver);
  // The boot scene has now run twice in one world, so a singleton that let a second copy of itself
  // live would count as 2.
  for (const char* single : {"EventSystem", "LoadingScreen", "SoundPlayer", "TimeTrackingController",
                             "PopupDisplay", "Main Camera"})
    EXPECT_EQ(CountRoots(world, single), 1) << single;
}

TEST_F(StartUpTest, TheMainMenuPlaysTheRewardConfettiThroughItsOwnEffectPlayer) {
  NewRun();
  ASSERT_GE(StartUp().mainMenuLoaded, 0);
  foundation::VisualEffectPlayer* player = MainContainer::VisualEffectPlayer().Get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->gameObject().scene(), h().world().scenes().GetSceneByName("MainMenu"));
  // Opened after the start-up, so that only messages logged from here on can match.
  engine::LogCapture effects;
  engine::Ref<engine::GameObject> confetti;
  // The coroutine takes what it needs as parameters because captures would die with the temporary
  // lambda at the end of this statement, while the effect is still being played. `out` refers to a
  // local that outlives the wait below.
  engine::Spawn(
      [](engine::Ref<engine::GameObject>& out, engine::Ref<engine::RectTransform> at) -> engine::Task<> {
        out = co_await MainContainer::VisualEffectManager()->Play(foundation::VisualEffectName::PartyConfetti,
                                                                  at, {}, {10, 20}, true, false);
      }(confetti, &player->gameObject().transform()));
  RunFor(0.2);
  EXPECT_TRUE(confetti) << "dropped with a warning when the scene has no player";
  EXPECT_FALSE(effects.Contains("no visual effect player"));
}

TEST_F(StartUpTest, ARestartKeepsTheDesktopBannerTakingDueNoticesAndTheDeveloperPanelOpening) {
  NewRun();
  platform::DesktopNotificationService desktop({folder() / "notifications.json", false});
  // Takes the place of the fixture's fake before the start-up, so that the reminders are scheduled
  // with the desktop service too.
  platform::NotificationService::SetShared(&desktop);
  content::InstallRunHelpers(h().world(), desktop, /*dev=*/true);  // as the desktop game does at its start
  ASSERT_GE(StartUp().mainMenuLoaded, 0);
  online::GameRecoveryManager::RestartGame();
  ASSERT_GE(RunBootScene([] { return true; }, 15).mainMenuLoaded, 0);

  // Looked up only after the restart: the helpers were installed once, before the first start, so
  // the banner must have outlived the loads of both start-ups.
  engine::GameObject* bannerObject = h().Find("NotificationBanner");
  ASSERT_NE(bannerObject, nullptr) << "the banner is the only taker of due notices";
  auto* banner = bannerObject->GetComponent<platform::NotificationBanner>();
  platform::LocalNotification notice;
  notice.title = "title";
  // Due the moment it is scheduled, so the banner can take it the next time it asks.
  notice.fireTime = desktop.Now();
  const int due = desktop.Schedule("kashi", notice);
  RunFor(1);  // the banner asks twice a second
  EXPECT_EQ(banner->ShownId(), due);
  content::DebugOptionsPanel* panel = content::DebugOptionsPanel::Find();
  ASSERT_NE(panel, nullptr);
  panel->Open();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(CountRoots(h().world(), "NotificationBanner"), 1);
  // The desktop service ends with this scope, so the shared pointer goes back to the fixture's
  // fake before that.
  platform::NotificationService::SetShared(&notifications);
}

TEST_F(StartUpTest, AStoreRestoredFromAnotherDeviceNeitherDoublesTheRemindersNorCancelsAnotherNotice) {
  NewRun();
  ASSERT_GE(StartUp().mainMenuLoaded, 0);
  // This device's own notice, and a copy from another device whose stored reminder ids happen to name
  // it and a notice this device never had.
  const int unrelated = notifications.Schedule("other", platform::LocalNotification());
  // If the start-up cancelled by the stored ids, it would take away this unrelated notice; 4711
  // stands for an id that is not pending here.
  h().world().prefs().SetInt(SplashTokenGenerator::SaveOneDayReminderNotificationIdToken, unrelated);
  h().world().prefs().SetInt(SplashTokenGenerator::SaveThreeDayReminderNotificationIdToken, 4711);
  // Written out before NewRun destroys this world and opens the database file again.
  h().world().prefs().Save();

  NewRun();
  ASSERT_GE(StartUp().mainMenuLoaded, 0);
  // The reminders are replaced under their fixed ids, whatever the store says, so there are still
  // two of them and the other notice is left alone.
  EXPECT_EQ(Pending(notifications), (std::vector<int>{kOneDayId, kThreeDayId, unrelated}));
  // The copied key is removed, so a later start cannot act on it either.
  EXPECT_FALSE(h().world().prefs().HasKey(SplashTokenGenerator::SaveOneDayReminderNotificationIdToken));
}

TEST(ScreenConfiguratorTest, PortraitAndTheRefreshRateCappedAt120) {
  engine::testkit::Harness h;
  // 120 is the edge: 144 is cut down to it, while 120 itself and the lower rates pass unchanged.
  const std::pair<int, int> cases[] = {{144, 120}, {120, 120}, {90, 90}, {60, 60}};
  for (auto [refreshRate, frameRate] : cases) {
    // Each case starts from a default screen that is then turned to landscape, so neither the
    // portrait orientation nor the frame rate can be left over from the case before.
    h.world().screen() = engine::ScreenState{};
    h.world().screen().refreshRate = refreshRate;
    h.world().screen().orientation = engine::ScreenOrientation::LandscapeLeft;
    foundation::ScreenConfigurator::DoConfig();
    EXPECT_EQ(engine::Application::targetFrameRate(), frameRate) << refreshRate << " Hz";
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
  }
}

TEST(SplashHandlerTest, OpenTimesAreWrittenInTheInvariantGeneralFormat) {
  EXPECT_EQ(SplashHandler::FormatOpenTime(foundation::DateTime::FromParts(2026, 12, 18, 10, 15, 17)),
            "12/18/2026 10:15:17");
  // The single-digit parts show the zero padding, and 2 January shows that the month comes before
  // the day.
  EXPECT_EQ(SplashHandler::FormatOpenTime(foundation::DateTime::FromParts(2027, 1, 2, 3, 4, 5)),
            "01/02/2027 03:04:05");
}

TEST(SplashHandlerTest, ReminderOffsetsFollowTheLocalClockAcrossADaylightSavingChange) {
  const char* saved = std::getenv("TZ");
  // Copied at once, because the setenv calls below may overwrite the storage that getenv points
  // into.
  const std::string previous = saved ? saved : "";
  struct Case {
    const char* zone;
    long long now;  // Unix seconds
    int days;
    double minutes;
  };
  // In the Berlin case 10:00 UTC is 11:00 local time. The next day 11:00 local is already summer
  // time, 09:00 UTC, so the way there is 23 hours, or 1380 minutes, instead of 1440.
  const Case cases[] = {
      {"UTC", 1'800'000'000, 1, 1440},
      {"UTC", 1'800'000'000, 3, 4320},
      {"Europe/Berlin", 1'774'692'000, 1, 1380},  // 2026-03-28 10:00 UTC: the clocks go forward that night
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    // Makes the C library read TZ again; without it the conversion could go on using the zone of
    // the case before.
    tzset();
    EXPECT_EQ(SplashHandler::MinutesUntilSameLocalTime(c.now, c.days), c.minutes) << c.zone << " " << c.days;
  }
  // The zone belongs to the process, so later tests would inherit it. A variable that was not set
  // before is removed again.
  if (saved)
    setenv("TZ", previous.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace startup_test
