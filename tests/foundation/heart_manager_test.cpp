/*
 * Runs HeartManager with the real containers, timers and data manager, on a fixed device clock
 * that is advanced by hand and with a fake notification service. A typical test stores the
 * starting hearts and refill base, publishes a widget with MakeView, calls Init, and then moves
 * time with Advance or changes values through the managers. The results are read back from the
 * store, the timers, the widget and the scheduled notice. The order matters, because Init waits
 * for the widget and works out from the stored values which refills are already due.
 */
#include "foundation/hearts/heart_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/clock/time_manager.h"
#include "foundation/hearts/heart_token_generator.h"
#include "foundation/hearts/heart_view.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/timers/timer_manager.h"
#include "kashi_build_paths.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/testing/harness.h"
#include "platform/services/notifications/fake_notification_service.h"

namespace {

namespace fs = std::filesystem;
using foundation::HeartManager;
using foundation::MainContainer;
using foundation::PrefManager;
using foundation::TimeSpan;
using namespace std::chrono_literals;

constexpr int64_t kMinute = TimeSpan::TicksPerMinute;
// 2026-03-01 10:00 UTC on the game clock.
constexpr int64_t kStart = 638'763'480'000'000'000;

class HeartManagerTest : public ::testing::Test {
 protected:
  // Some tests call TearDown and SetUp again for each of their cases while the harness stays the
  // same, so everything a case may leave behind has to be reset here, including the store and the
  // fake service.
  void SetUp() override {
    h.world().prefs().DeleteAll();
    PrefManager::ResetForTests();
    MainContainer::ResetForTests();
    foundation::MainMenuContainer::ResetForTests();
    foundation::DeviceIdentifier::SetSource([] { return std::string("device-1"); });
    foundation::TimeManager::SetDeviceClock([] { return kStart; });
    notifications = platform::FakeNotificationService();
    // The fake service has its own clock, apart from the game clock. NoticeDelay measures against
    // this one.
    notifications.now = platform::NotificationService::Clock::time_point(1'772'359'200s);
    platform::NotificationService::SetShared(&notifications);
    WriteConfig(R"({"maxHeartCount": 5, "heartRefillCount": 1,
                    "heartRefillTime": {"days": 0, "hours": 0, "minutes": 15, "seconds": 0},
                    "heartRefillCost": 900})");
    // Initialize has to come before any test touches the data manager, whose accessors throw until
    // then.
    MainContainer::DataManager()->Initialize();
    MainContainer::TimerManager()->Init();
  }
  void TearDown() override {
    // The shared pointer refers to a member of this fixture, so it is cleared before that member
    // is destroyed.
    platform::NotificationService::SetShared(nullptr);
    foundation::TimeManager::SetDeviceClock(nullptr);
    foundation::DeviceIdentifier::SetSource(nullptr);
    MainContainer::ResetForTests();
    foundation::MainMenuContainer::ResetForTests();
    PrefManager::ResetForTests();
    fs::remove_all(configRoot);
  }

  // A config root of the test's own in front of the game's assets; empty text leaves no HeartConfig
  // anywhere (the services that need the game's assets are made by then).
  void WriteConfig(const std::string& json) {
    fs::remove_all(configRoot);
    fs::create_directories(configRoot / "config");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // asset roots are set.
    if (!json.empty()) std::ofstream(configRoot / "config" / "HeartConfig.json") << json;
    // Lets go of assets already loaded, so that a config from an earlier call is not used again.
    h.world().assets().ReleaseAll();
    if (json.empty())
      h.world().assets().SetRoots({configRoot});
    else
      h.world().assets().SetRoots({configRoot, KASHI_ASSET_DIR});
  }
  // The main menu's heart widget, as the menu publishes it.
  foundation::HeartView* MakeView() {
    auto* go = engine::GameObject::Create("HeartView");
    auto* view = go->AddComponent<foundation::HeartView>();
    auto text = [go](const char* name) {
      return engine::GameObject::Create(name, go)->AddComponent<engine::Text>();
    };
    view->heartCount = text("Count");
    view->normalTimeText = text("Time");
    view->unlimitedHeartTimeText = text("UnlimitedTime");
    view->plusObject = engine::GameObject::Create("Plus", go);
    view->unlimitedHeartIcon = engine::GameObject::Create("UnlimitedIcon", go);
    view->timerText = view->normalTimeText;
    // Init waits until a widget is published here, so a test that leaves out MakeView never gets
    // an initialised manager.
    foundation::MainMenuContainer::HeartView() = view;
    return view;
  }
  // Looks the manager up at each call, so tests that put a new one in the container reach the new
  // one through the same helper.
  HeartManager& Hearts() { return *MainContainer::HeartManager(); }
  foundation::DataManager& Data() { return *MainContainer::DataManager(); }
  foundation::TimerManager& Timers() { return *MainContainer::TimerManager(); }
  int64_t Now() { return MainContainer::TimeManager()->GetEpochTime(); }
  void Init() {
    engine::Spawn(Hearts().Init());
    h.Step();
    // A failed ASSERT leaves only this helper; the calling test carries on with a manager that is
    // not initialised.
    ASSERT_TRUE(Hearts().initialized());
  }
  // Whole seconds of the game clock, each firing the timers due.
  void Advance(int64_t seconds) {
    // Advance(5 * 60) makes 300 one-second syncs, so timers that fall due within the span fire at
    // their own second and not all at the end.
    for (int64_t i = 0; i < seconds; ++i) MainContainer::TimeManager()->SyncTimePerSecond();
    h.Step();
  }
  // The one scheduled hearts-full notice and when it fires after the device's now; fails when there
  // is none or more than one.
  std::chrono::minutes NoticeDelay() {
    // EXPECT is used because ASSERT cannot return from a function that has a result. The -1 below
    // avoids reading the first entry of an empty map.
    EXPECT_EQ(notifications.scheduled().size(), 1u);
    if (notifications.scheduled().empty()) return std::chrono::minutes(-1);
    const auto& n = notifications.scheduled().begin()->second.notification;
    EXPECT_EQ(n.title, "قلب هات دوباره پر شد");
    EXPECT_EQ(n.text, "قلب هات دوباره پر شد. یک سر به قصر تارویک بزن.");
    // The cast drops part minutes: 20 minutes and 59 seconds would count as 20.
    return std::chrono::duration_cast<std::chrono::minutes>(n.fireTime - *notifications.now);
  }
  static constexpr int kNoticeId = foundation::HeartTokenGenerator::FullHeartNotificationId;

  engine::testkit::Harness h;
  platform::FakeNotificationService notifications;
  // The test's name is part of the path, so tests running in parallel processes do not overwrite
  // each other's config.
  fs::path configRoot =
      fs::temp_directory_path() /
      ("kashi-hearts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(HeartManagerTest, FirstStartGrantsAFullSetOnceAndFullHeartsRunNoRefill) {
  MakeView();
  Init();
  EXPECT_EQ(Data().PlayerHeart(), 5);
  EXPECT_TRUE(PrefManager::LoadBool(HeartManager::HasFirstHeart, false));
  // A stored 0 means that no refill period is running. The default of -1 shows that the key was
  // really written.
  EXPECT_EQ(PrefManager::LoadLong(HeartManager::HeartLastSavedTimeKey, -1), 0);
  EXPECT_FALSE(Timers().HasTimer(HeartManager::HeartTimerKey));
  EXPECT_TRUE(notifications.scheduled().empty());

  // A restart's new manager does not grant again.
  Data().SetPlayerHeart(1);
  // Only the manager is replaced; the store keeps the first-heart flag, and that flag stops a
  // second grant.
  MainContainer::HeartManager() = std::make_shared<HeartManager>();
  Init();
  EXPECT_EQ(Data().PlayerHeart(), 1);
}

TEST_F(HeartManagerTest, RefillsDueWhileClosedAreGrantedOnTheirOwnDueTimes) {
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  Data().SetPlayerHeart(2);
  // 40 minutes hold two whole periods of 15, so 2 hearts become 4. The base moves on by 30
  // minutes, not to the present, which keeps the 10 minutes already waited and leaves 5 to the
  // next refill.
  const int64_t base = Now() - 40 * kMinute;
  PrefManager::SaveLong(HeartManager::HeartLastSavedTimeKey, base);
  MakeView();
  Init();
  EXPECT_EQ(Data().PlayerHeart(), 4);
  EXPECT_EQ(PrefManager::LoadLong(HeartManager::HeartLastSavedTimeKey, 0), base + 30 * kMinute);
  ASSERT_TRUE(Timers().HasTimer(HeartManager::HeartTimerKey));
  EXPECT_EQ(Timers().GetTimerFinishTime(HeartManager::HeartTimerKey), Now() + 5 * kMinute);
  // One heart is missing, so the next refill is also the one that fills the set.
  EXPECT_EQ(NoticeDelay(), 5min);

  // The last refill fills the hearts: no base, no timer, no notice left.
  Advance(5 * 60);
  EXPECT_EQ(Data().PlayerHeart(), 5);
  EXPECT_EQ(PrefManager::LoadLong(HeartManager::HeartLastSavedTimeKey, -1), 0);
  EXPECT_FALSE(Timers().HasTimer(HeartManager::HeartTimerKey));
  EXPECT_TRUE(notifications.scheduled().empty());
  EXPECT_FALSE(h.world().prefs().HasKey(foundation::HeartTokenGenerator::SaveFullHeartNotificationID));

  // The next loss starts a new period from that moment.
  Advance(100);
  Hearts().DecreaseHeart(1);
  // The 100 seconds spent with full hearts do not count: the base is the moment of the loss, not
  // the moment the set became full.
  EXPECT_EQ(PrefManager::LoadLong(HeartManager::HeartLastSavedTimeKey, 0), Now());
  EXPECT_EQ(Timers().GetTimerFinishTime(HeartManager::HeartTimerKey), Now() + 15 * kMinute);
}

// The most negative int a restored copy can hold once overflowed the count of missing hearts.
TEST_F(HeartManagerTest, AHeartCountBelowZeroIsReadAsNoneAndRefillsAsUsual) {
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  // Written straight to the store, past DataManager's setter. Taking this value from 5 would not
  // fit an int.
  h.world().prefs().SetInt("PlayerHeart", INT_MIN);
  MakeView();
  Init();
  EXPECT_EQ(Data().PlayerHeart(), 0);
  // No base was stored, so the first period starts at initialisation.
  EXPECT_EQ(Timers().GetTimerFinishTime(HeartManager::HeartTimerKey), Now() + 15 * kMinute);
  EXPECT_EQ(NoticeDelay(), 75min) << "five refills of fifteen minutes";
  Advance(15 * 60);
  EXPECT_EQ(Data().PlayerHeart(), 1);
}

TEST_F(HeartManagerTest, HeartsFullNoticeFiresWhenTheHeartsAreActuallyFull) {
  struct Case {
    const char* name;
    int hearts;
    int64_t baseAgo;  // minutes; -1: no refill running
    int refillCount;
    std::chrono::minutes delay;
  };
  // The delay is the rest of the current period plus a full period for each further refill. With 3
  // of 5 and 10 minutes gone that is 5 + 15 = 20. At two hearts a refill a single refill is
  // enough, hence 5. From 0 with nothing running, five periods make 75.
  const Case cases[] = {
      {"3 of 5, 10 minutes into the period", 3, 10, 1, 20min},
      {"3 of 5, just started", 3, 0, 1, 30min},
      {"3 of 5, two hearts a refill", 3, 10, 2, 5min},
      {"0 of 5, nothing running", 0, -1, 1, 75min},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The new config has to be in place before Init, where the case first uses its HeartManager.
    WriteConfig(
        R"({"maxHeartCount": 5, "heartRefillCount": )" + std::to_string(c.refillCount) +
        R"(, "heartRefillTime": {"days": 0, "hours": 0, "minutes": 15, "seconds": 0}, "heartRefillCost": 0})");
    PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
    Data().SetPlayerHeart(c.hearts);
    // Without a stored base, Init has to begin the period itself.
    if (c.baseAgo >= 0)
      PrefManager::SaveLong(HeartManager::HeartLastSavedTimeKey, Now() - c.baseAgo * kMinute);
    MakeView();
    Init();
    EXPECT_EQ(NoticeDelay(), c.delay);
    // The notice has a fixed id, so scheduling it again replaces it instead of adding another.
    EXPECT_EQ(notifications.scheduled().begin()->first, kNoticeId);
  }
}

TEST_F(HeartManagerTest, SpendingAHeartMovesTheNoticeAndKeepsOnlyOne) {
  MakeView();
  Init();
  EXPECT_TRUE(notifications.scheduled().empty());
  Hearts().DecreaseHeart(1);
  EXPECT_EQ(NoticeDelay(), 15min);
  Advance(5 * 60);
  Hearts().DecreaseHeart(1);
  // The second loss does not restart the running period: 10 of its 15 minutes are left, plus 15
  // for the second heart.
  EXPECT_EQ(NoticeDelay(), 25min);  // two refills, the first 10 minutes away
  EXPECT_NE(notifications.Find(kNoticeId), nullptr);
}

// The manager may not rely on the stored id to find its notice. After a log-out the id is missing,
// and after a restore it may belong to a different notice on this device.
TEST_F(HeartManagerTest, AfterALogOutOrARestoreTheNoticeIsPendingOnceAndNoOtherNoticeIsCancelled) {
  struct Case {
    const char* what;
    bool storedIdNamesTheOtherNotice;  // a restore: another device's id; otherwise the log-out's empty store
  } cases[] = {{"log-out", false}, {"restore", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
    Data().SetPlayerHeart(3);
    MakeView();
    Init();
    ASSERT_NE(notifications.Find(kNoticeId), nullptr);
    // Stands for a notice from another part of the game, which must survive whatever the manager
    // cancels.
    const int other = notifications.Schedule("other", platform::LocalNotification());
    h.world().prefs().DeleteKey(foundation::HeartTokenGenerator::SaveFullHeartNotificationID);
    if (c.storedIdNamesTheOtherNotice)
      h.world().prefs().SetInt(foundation::HeartTokenGenerator::SaveFullHeartNotificationID, other);

    MainContainer::HeartManager() = std::make_shared<HeartManager>();  // the next start's manager
    Init();
    // A loss makes the manager schedule again, the moment when a wrong stored id would cancel the
    // other notice or leave two of its own.
    Hearts().DecreaseHeart(1);
    std::vector<int> pending;
    for (const auto& [id, scheduled] : notifications.scheduled()) pending.push_back(id);
    // The vectors are compared in order, so this also relies on the notice's id coming before the
    // other one in the map.
    EXPECT_EQ(pending, (std::vector<int>{kNoticeId, other}));
  }
}

TEST_F(HeartManagerTest, AnUnreadableRefillBaseRestartsThePeriodWithAWarning) {
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  Data().SetPlayerHeart(3);
  h.world().prefs().SetString(HeartManager::HeartLastSavedTimeKey, "yesterday");
  // Starts before Init, where the stored base is read, so the warning is caught.
  engine::LogCapture log;
  MakeView();
  Init();
  // Only this key's warning counts: the login the game starts in the background may warn of no server.
  auto aboutTheKey = [&] {
    return std::count_if(log.Lines().begin(), log.Lines().end(), [](const engine::LogCapture::Line& l) {
      return l.level == engine::LogLevel::Warning && l.text.find("HeartLastSavedTime") != std::string::npos;
    });
  };
  EXPECT_EQ(aboutTheKey(), 1);
  // The unreadable text is replaced by the present moment, so the next start reads a proper base
  // and does not warn again.
  EXPECT_EQ(PrefManager::LoadLong(HeartManager::HeartLastSavedTimeKey, 0), Now());
  EXPECT_EQ(Timers().GetTimerFinishTime(HeartManager::HeartTimerKey), Now() + 15 * kMinute);
}

TEST_F(HeartManagerTest, UnlimitedHeartsSuspendTheCostAndTheNotice) {
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  Data().SetPlayerHeart(3);
  MakeView();
  Init();
  ASSERT_EQ(notifications.scheduled().size(), 1u);

  // Setting the end time through DataManager is enough: the manager reacts at once, dropping the
  // notice and starting the unlimited timer.
  Data().SetUnlimitedHeartTime(Now() + 60 * kMinute);
  EXPECT_TRUE(Hearts().HasUnlimitedHearts());
  EXPECT_TRUE(notifications.scheduled().empty());
  EXPECT_EQ(Timers().GetTimerFinishTime(HeartManager::UnlimitedTimerKey), Now() + 60 * kMinute);
  // Nothing is spent during the period, so the call returns 0 and the count stays at 3. Gains
  // still count, as the next step shows.
  EXPECT_EQ(Hearts().DecreaseHeart(1), 0);
  EXPECT_EQ(Data().PlayerHeart(), 3);
  Hearts().IncreaseHeart(1);
  EXPECT_EQ(Data().PlayerHeart(), 4);
  // The refill keeps running underneath; one heart comes in during the hour.
  Advance(60 * 60);
  // The period is over once its end time equals the present; it need not lie in the past.
  EXPECT_FALSE(Hearts().HasUnlimitedHearts());
  EXPECT_EQ(Data().UnlimitedHeartTime(), Now());
  // 3 stored, 1 added by hand and 1 refilled after 15 minutes make 5. The set is then full, so the
  // end of the period brings no notice back.
  EXPECT_EQ(Data().PlayerHeart(), 5);
  EXPECT_TRUE(notifications.scheduled().empty());
}

TEST_F(HeartManagerTest, NoticeComesBackWhenTheUnlimitedPeriodEndsShort) {
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  Data().SetPlayerHeart(2);
  MakeView();
  Init();
  Data().SetUnlimitedHeartTime(Now() + 5 * kMinute);
  EXPECT_TRUE(notifications.scheduled().empty());
  Advance(5 * 60);
  EXPECT_FALSE(Hearts().HasUnlimitedHearts());
  // The refill period ran on during the 5 unlimited minutes, so three missing hearts need 10 + 15
  // + 15 minutes.
  EXPECT_EQ(NoticeDelay(), 40min);  // three refills, the first 10 minutes away
}

TEST_F(HeartManagerTest, UnlimitedPeriodThatEndedWhileClosedEndsAtInitialisation) {
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  Data().SetPlayerHeart(4);
  // Set before Init, so the manager meets an end time that has already passed and has to close the
  // period itself, without a timer.
  Data().SetUnlimitedHeartTime(Now() - 60 * kMinute);
  auto* view = MakeView();
  Init();
  EXPECT_FALSE(Hearts().HasUnlimitedHearts());
  EXPECT_FALSE(Timers().HasTimer(HeartManager::UnlimitedTimerKey));
  // The ordinary refill still starts, as one heart is missing.
  EXPECT_TRUE(Timers().HasTimer(HeartManager::HeartTimerKey));
  EXPECT_FALSE(view->unlimitedHeartIcon.Get()->activeSelf());
}

TEST_F(HeartManagerTest, WidgetShowsTheCountTheUnlimitedPeriodOrFull) {
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  Data().SetPlayerHeart(3);
  auto* view = MakeView();
  Init();
  // The count is shown in Persian digits, so comparing with an ASCII 3 would fail.
  EXPECT_EQ(view->heartCount.Get()->text, "۳");
  EXPECT_TRUE(view->plusObject.Get()->activeSelf());
  EXPECT_TRUE(view->normalTimeText.Get()->gameObject().activeSelf());
  EXPECT_FALSE(view->unlimitedHeartIcon.Get()->activeSelf());
  EXPECT_EQ(view->timerText.Get(), view->normalTimeText.Get());

  // DataManager's notification redraws the widget at once; no frame is stepped between the write
  // and the checks.
  Data().SetUnlimitedHeartTime(Now() + 90 * kMinute);
  EXPECT_TRUE(view->unlimitedHeartIcon.Get()->activeSelf());
  EXPECT_TRUE(view->unlimitedHeartTimeText.Get()->gameObject().activeSelf());
  EXPECT_FALSE(view->heartCount.Get()->gameObject().activeSelf());
  EXPECT_FALSE(view->plusObject.Get()->activeSelf());
  // The timer text moves to the unlimited label for the period and is back on the normal one
  // afterwards.
  EXPECT_EQ(view->timerText.Get(), view->unlimitedHeartTimeText.Get());

  // An end time equal to the present closes the period. Until then the count stays hidden.
  Data().SetUnlimitedHeartTime(Now());
  Data().SetPlayerHeart(5);
  EXPECT_EQ(view->heartCount.Get()->text, "۵");
  EXPECT_FALSE(view->plusObject.Get()->activeSelf());
  EXPECT_EQ(view->timerText.Get()->text, "کامل!");
}

TEST_F(HeartManagerTest, InitWaitsForTheWidgetAndMissingSettingsUseTheDefaults) {
  WriteConfig("");
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  Data().SetPlayerHeart(4);
  // Spawned directly because the Init helper would fail here: it expects the manager to be ready
  // after one step.
  engine::Spawn(Hearts().Init());
  h.Frames(3);
  // Three frames pass without a widget, and the manager is still waiting.
  EXPECT_FALSE(Hearts().initialized());
  MakeView();
  h.Step();
  ASSERT_TRUE(Hearts().initialized());
  // These values come from the code's own defaults, since no config can be found: 5 hearts, 15
  // minutes and a cost of 0, where the fixture's usual config has 900.
  EXPECT_EQ(Hearts().MaxHeartCount(), 5);
  EXPECT_EQ(Hearts().HeartRefillCost(), 0);
  EXPECT_EQ(Hearts().HeartRefillTime(), 15 * kMinute);
  EXPECT_EQ(Timers().GetTimerFinishTime(HeartManager::HeartTimerKey), Now() + 15 * kMinute);
}

TEST_F(HeartManagerTest, BuyButtonOpensTheHeartShopOnlyWhenHeartsAreMissing) {
  // A bare template is enough, because only the number of queued popups is checked.
  h.world().assets().RegisterTemplate("NeedMoreHeartPopup", [](engine::GameObject& root) {
    root.AddComponent<foundation::BasePopupController>();
  });
  PrefManager::SaveBool(HeartManager::HasFirstHeart, true);
  Data().SetPlayerHeart(5);
  MakeView();
  Init();
  auto& popups = *MainContainer::PopupManager();
  Hearts().HandleBuyHeartRequest();
  EXPECT_EQ(popups.GetPopUpManagerQueueCount(), 0);
  // Two hearts would normally open the shop, but during an unlimited period the request is
  // ignored.
  Data().SetUnlimitedHeartTime(Now() + kMinute);
  Data().SetPlayerHeart(2);
  Hearts().HandleBuyHeartRequest();
  EXPECT_EQ(popups.GetPopUpManagerQueueCount(), 0);
  // With the period closed, the same 2 hearts now queue the popup.
  Data().SetUnlimitedHeartTime(Now());
  Hearts().HandleBuyHeartRequest();
  EXPECT_EQ(popups.GetPopUpManagerQueueCount(), 1);
  // The request also records where the shop was opened from.
  EXPECT_EQ(PrefManager::LoadString("Shop_Entrnace_Type", ""), "HeartBtn");
}

}  // namespace
