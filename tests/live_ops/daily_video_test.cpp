// The daily rewarded video: its button and panel on the server clock's UTC days, the play through the
// scriptable ad networks, the reward, and the count-down to the next video.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/composition/layer_wiring.h"
#include "content/ui/ui_kit.h"
#include "core_game/popups/ad_outcome_messages.h"
#include "foundation/clock/server_time_source.h"
#include "foundation/popups/text_popup.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/rewards/coin_counters.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_button.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_popup.h"
#include "online/ads/adv_player.h"
#include "online/ads/tap_sell_handler.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/services/ads/fake_adivery_sdk.h"
#include "platform/services/ads/fake_tap_sell_sdk.h"
#include "platform/services/notifications/fake_notification_service.h"
#include "tests/live_ops/live_ops_fixture.h"

namespace live_ops_test {
namespace {

using live_ops::HourlyAdvertisementButton;
using live_ops::HourlyAdvertisementConfig;
using live_ops::HourlyAdvertisementHandler;
using live_ops::HourlyAdvertisementPopup;
using platform::FakeAdiverySdk;
using Tokens = live_ops::HourlyAdvertisementTokenGenerator;

constexpr const char* kPlacement = "desktop-rewarded-placement";
constexpr const char* kTimer = "VideoTimer";
constexpr const char* kReadyMessage = "یه ویدیو ببین!";
constexpr const char* kNotReadyMessage = "فردا بیا!";

engine::Task<bool> Reachable(float) {
  co_return true;
}

class DailyVideoTest : public LiveOpsFixture {
 protected:
  void SetUp() override {
    online::TapSellHandler::ResetForTests();
    platform::TapSellSdk::SetShared(&tapSell);
    platform::AdiverySdk::SetShared(&adivery);
    platform::NotificationService::SetShared(&notifications);
    LiveOpsFixture::SetUp();
    MainContainer::AdiveryManager();
    adivery.SetLoaded(kPlacement, true);
    // The home screen's coin counter stands in: the coins are credited by the claim itself.
    foundation::CoinCounters::Set(foundation::RewardContext::Home, {[] { return true; }, [](int) {}});
    foundation::ServerTimeSource::Set(
        {Reachable, [this]() -> engine::Task<std::optional<foundation::ServerTimeResponse>> {
           co_return foundation::ServerTimeResponse{serverNow};
         }});
  }
  void TearDown() override {
    foundation::WireLowerLayers();
    LiveOpsFixture::TearDown();
    online::TapSellHandler::ResetForTests();
    platform::TapSellSdk::SetShared(nullptr);
    platform::AdiverySdk::SetShared(nullptr);
    platform::NotificationService::SetShared(nullptr);
  }
  // The video active with `time` as its count-down, the server's clock at `now`, and its button on a
  // screen canvas as the home screen's bar holds it.
  HourlyAdvertisementButton* ShowButton(int64_t now, foundation::TimeSpanWrapper time = {0, 24, 0, 0}) {
    serverNow = now;
    Relaunch(now);
    config = std::make_shared<HourlyAdvertisementConfig>();
    config->eventId = "HourlyAdvertisement";
    config->mainPopupKey = "HourlyAdvertisementPopup";
    config->timerKey = kTimer;
    config->hourlyAdvertisementTime = time;
    config->onReadyMessage = kReadyMessage;
    config->onNotReadyMessage = kNotReadyMessage;
    config->rewardModels = {{foundation::RewardType::coin, 200, {}},
                            {foundation::RewardType::MagnetPowerup, 1, {}}};
    auto model = std::make_shared<live_ops::EventActivationModel>();
    model->config = config;
    model->hasActivated = model->hasStarted = true;
    LiveOps().EventModelCollection.Add(typeid(HourlyAdvertisementConfig), model);
    engine::GameObject* canvas = engine::GameObject::Create("HomeCanvas");
    content::ui::MakeScreenCanvas(*canvas, 0);
    button =
        engine::Instantiate("HourlyAdvertisementButton", canvas)->GetComponent<HourlyAdvertisementButton>();
    h.Frames(5);
    // The fixture's game server refuses, which hides the button (its own test below); shown, as an
    // answering server shows it, it reads the server clock and follows the count-down. The binary's
    // run meets it against the devserver.
    button->gameObject().SetActive(true);
    button->CheckState();
    button->SetupTimer();
    h.Frames(2);
    return button.Get();
  }
  void StoreWatch(int64_t ticks) { PrefManager::SaveLong(Tokens::SaveTimerToken(), ticks); }
  bool ButtonReady() {
    return button->successText->gameObject().activeSelf() && button->successText->text == "آمادست" &&
           !button->timerText->gameObject().activeSelf();
  }
  HourlyAdvertisementHandler* OpenPanel() {
    engine::testkit::Tap(h, *button->button);
    h.RunFor(1.0);
    auto* popup = ActivePopup() ? ActivePopup()->GetComponent<HourlyAdvertisementPopup>() : nullptr;
    return popup ? popup->hourlyAdvertisementHandler.Get() : nullptr;
  }
  static bool Wired(HourlyAdvertisementHandler* panel) {
    return panel->advIcon && panel->timerObject && panel->buttonTitle && panel->description;
  }
  static bool PanelReady(HourlyAdvertisementHandler* panel) {
    return Wired(panel) && panel->advIcon->activeSelf() && !panel->timerObject->activeSelf() &&
           panel->buttonTitle->text == "بزن بریم" && panel->description->text == kReadyMessage &&
           panel->description->alignment == engine::TextAnchor::MiddleRight;
  }
  static bool PanelNotReady(HourlyAdvertisementHandler* panel) {
    return Wired(panel) && !panel->advIcon->activeSelf() && panel->timerObject->activeSelf() &&
           panel->buttonTitle->text == "باشه" && panel->description->text == kNotReadyMessage &&
           panel->description->alignment == engine::TextAnchor::MiddleCenter;
  }
  void TapSubmit(HourlyAdvertisementHandler* panel) {
    engine::testkit::Tap(h, *panel->submitButton);
    h.Frames(3);
  }
  int64_t CountDownEnd() {
    return Timers().HasOnlineTimer(kTimer) ? Timers().GetOnlineTimerFinishTime(kTimer) : -1;
  }
  std::string ActiveText() {
    auto* popup = ActivePopup() ? ActivePopup()->GetComponent<foundation::TextPopup>() : nullptr;
    return popup ? popup->title->text + " " + popup->text->text : "";
  }
  foundation::DataManager& Data() { return *MainContainer::DataManager(); }

  platform::FakeTapSellSdk tapSell;
  FakeAdiverySdk adivery;
  platform::FakeNotificationService notifications;
  int64_t serverNow = kMidnight;
  std::shared_ptr<HourlyAdvertisementConfig> config;
  engine::Ref<HourlyAdvertisementButton> button;
};

constexpr int64_t kDay2 = kMidnight + kDay;

// What the button and the panel show, and what a tap on the panel's button does, by the stored watch,
// the configured time and the server's clock.
TEST_F(DailyVideoTest, TheButtonAndThePanelFollowTheServersUtcDay) {
  struct Case {
    const char* name;
    std::optional<int64_t> watch;
    foundation::TimeSpanWrapper time;
    int64_t now;
    bool ready;
    int64_t countDownEnd;  // -1: none
    bool tapPlays;
  };
  const Case cases[] = {
      {"first use ever", std::nullopt, {0, 24, 0, 0}, kMidnight + 12 * kHour, true, -1, true},
      {"a watch at 20:00 with 24 hours, seen at 22:00",
       kMidnight + 20 * kHour,
       {0, 24, 0, 0},
       kMidnight + 22 * kHour,
       false,
       kDay2 + 20 * kHour,
       false},
      {"the same watch, seen at 00:10 the next UTC day",
       kMidnight + 20 * kHour,
       {0, 24, 0, 0},
       kDay2 + 10 * 60 * kSecond,
       true,
       -1,
       true},
      {"two hours configured: the count-down runs to the UTC day's end",
       kMidnight + 20 * kHour,
       {0, 2, 0, 0},
       kMidnight + 21 * kHour,
       false,
       kDay2,
       false},
      {"a day and two hours: the whole time, not the hours alone",
       kMidnight + 20 * kHour,
       {1, 2, 0, 0},
       kMidnight + 21 * kHour,
       false,
       kDay2 + 22 * kHour,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefManager::DeleteData(Tokens::SaveTimerToken());
    if (c.watch) StoreWatch(*c.watch);
    if (!c.watch) {
      EXPECT_EQ(Tokens::WatchDay(), 10101);
    }
    ShowButton(c.now, c.time);
    EXPECT_EQ(ButtonReady(), c.ready);
    EXPECT_EQ(CountDownEnd(), c.countDownEnd);
    HourlyAdvertisementHandler* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(c.ready ? PanelReady(panel) : PanelNotReady(panel));
    EXPECT_EQ(CountDownEnd(), c.countDownEnd);
    // The play, if any, goes to Adivery and stays open.
    PrefManager::SaveBool(online::AdvPlayer::TapSellAdServiceToken, false);
    adivery.SetLoaded(kPlacement, true);
    adivery.showScripts = {{}};
    const size_t shown = adivery.shown.size();
    TapSubmit(panel);
    EXPECT_EQ(adivery.shown.size() - shown, c.tapPlays ? 1u : 0u);
    h.RunFor(1.0);
    if (!c.tapPlays) {
      EXPECT_EQ(ActivePopup(), nullptr) << "\"باشه\" closes the panel";
    }
    adivery.EmitClosed(false);
    h.RunFor(1.0);
    MainContainer::PopupManager()->RemoveAllPopups();
    h.Frames(3);
  }
}

TEST_F(DailyVideoTest, AStoredWatchOnALaterDayThanTheServersTodayShowsTheNotReadyStateOnTheTap) {
  StoreWatch(kDay2 + 8 * kHour);
  ShowButton(kMidnight + 12 * kHour);
  HourlyAdvertisementHandler* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(PanelReady(panel)) << "not the same day";
  TapSubmit(panel);
  EXPECT_TRUE(PanelNotReady(panel));
  EXPECT_TRUE(adivery.shown.empty());
}

// A watched video: reported, rewarded, stored with its reward, the panel closed, and the count-down
// of the whole configured time on the button; a view made later that day counts down to the same end.
TEST_F(DailyVideoTest, AWatchedVideoGrantsItsRewardOnceAndCountsDownTheWholeConfiguredTime) {
  // A count-down left over from the day before must not stand in for the new one.
  Timers();
  const int64_t watchAt = kMidnight + 20 * kHour;
  ShowButton(watchAt, {1, 2, 0, 0});
  engine::Spawn(Timers().SetOnlineTimer(kTimer, watchAt + kHour, nullptr));
  h.Frames(2);
  const int coins = Data().PlayerCoin(), magnets = Data().PlayerMagnetPowerup();
  HourlyAdvertisementHandler* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  engine::Ref<HourlyAdvertisementHandler> panelRef = panel;
  adivery.showScripts = {FakeAdiverySdk::Watched()};
  TapSubmit(panel);
  h.RunFor(0.2);
  EXPECT_EQ(Data().PlayerCoin(), coins + 200);
  EXPECT_EQ(Data().PlayerMagnetPowerup(), magnets + 1);
  const int64_t watched = PrefManager::LoadLong(Tokens::SaveTimerToken(), 0);
  EXPECT_GE(watched, watchAt);
  EXPECT_LT(watched, watchAt + 5 * kSecond) << "the server's clock at the reward";
  EXPECT_EQ(CountDownEnd(), watched + kDay + 2 * kHour);
  h.RunFor(2.0);
  EXPECT_FALSE(panelRef) << "the panel closed";
  EXPECT_NE(ActivePopup() ? ActivePopup()->GetComponent<foundation::ClaimRewardPopup>() : nullptr, nullptr);
  EXPECT_FALSE(ButtonReady()) << "the button was told and counts down";
  for (auto* service : {gameAnalytics.get(), firebase.get()}) {
    EXPECT_EQ(service->Count("TimerCoin_OpenPanel"), 1);
    EXPECT_EQ(service->Count("TimerCoin_AdWatch"), 1);
    EXPECT_EQ(service->Count("TimerCoin_AdWatch_Success"), 1);
  }

  // Later the same UTC day, after a restart: the new button and panel count down to the same end.
  ShowButton(watchAt + 3 * kHour, {1, 2, 0, 0});
  EXPECT_FALSE(ButtonReady());
  EXPECT_EQ(CountDownEnd(), watched + kDay + 2 * kHour);
}

// The watch and its reward are one commit: a kill can leave neither or both, never the reward alone.
TEST_F(DailyVideoTest, TheWatchIsStoredInTheCommitThatGrantsItsReward) {
  ShowButton(kMidnight + 20 * kHour);
  HourlyAdvertisementHandler* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  auto& store = dynamic_cast<engine::MemoryPrefs&>(h.world().prefs());
  adivery.showScripts = {{}};
  TapSubmit(panel);
  const int before = store.commitCount();
  adivery.EmitClosed(true);
  EXPECT_EQ(store.commitCount() - before, 1) << "the watch, the coins and the powerup together";
  EXPECT_TRUE(PrefManager::HasData(Tokens::SaveTimerToken()));
}

TEST_F(DailyVideoTest, TwoQuickTapsOnTheReadyButtonPlayOneVideoAndGrantOnce) {
  ShowButton(kMidnight + 12 * kHour);
  HourlyAdvertisementHandler* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  const int coins = Data().PlayerCoin();
  adivery.showScripts = {{}};
  engine::testkit::Tap(h, *panel->submitButton);
  engine::testkit::Tap(h, *panel->submitButton);
  h.Frames(4);
  TapSubmit(panel);
  EXPECT_EQ(adivery.shown.size(), 1u);
  EXPECT_TRUE(panel->IsTryingToPlayAd());
  adivery.EmitClosed(true);
  adivery.EmitClosed(true);
  h.RunFor(0.1);
  // The panel closes; a tap during its exit animation starts nothing.
  adivery.SetLoaded(kPlacement, true);
  tapSell.showScripts = {platform::FakeTapSellSdk::Watched()};
  engine::Ref<HourlyAdvertisementHandler> ref = panel;
  if (ref) engine::testkit::Tap(h, *panel->submitButton);
  h.RunFor(2.0);
  EXPECT_EQ(Data().PlayerCoin(), coins + 200);
  EXPECT_EQ(adivery.shown.size() + tapSell.requestedZones.size(), 1u);
}

// A video closed early or failing: the message over the hidden panel, nothing stored, and the same
// ready panel back when the message closes, ready to play again.
TEST_F(DailyVideoTest, AVideoClosedEarlyOrFailingExplainsItselfAndLeavesTheSamePanelReady) {
  struct Case {
    std::vector<FakeAdiverySdk::Event> events;
    const char* text;
  };
  const Case cases[] = {{FakeAdiverySdk::ClosedEarly(), core_game::kAdClosedText},
                        {FakeAdiverySdk::Failed(), core_game::kAdFailedText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShowButton(kMidnight + 12 * kHour);
    HourlyAdvertisementHandler* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    adivery.SetLoaded(kPlacement, true);
    adivery.showScripts = {c.events};
    TapSubmit(panel);
    h.RunFor(1.0);
    EXPECT_EQ(ActiveText(), std::string("خطا!! ") + c.text);
    EXPECT_FALSE(panel->gameObject().activeInHierarchy()) << "the panel steps aside";
    EXPECT_FALSE(PrefManager::HasData(Tokens::SaveTimerToken()));
    EXPECT_EQ(MainContainer::PopupManager()->GetAtivePopup()->name.find("MiniLoading"), std::string::npos);
    CloseActive();
    h.RunFor(1.0);
    ASSERT_TRUE(panel->gameObject().activeInHierarchy());
    EXPECT_TRUE(PanelReady(panel));
    EXPECT_FALSE(panel->IsTryingToPlayAd());
    tapSell.showScripts = {platform::FakeTapSellSdk::Watched()};
    adivery.showScripts = {FakeAdiverySdk::Watched()};
    TapSubmit(panel);
    h.RunFor(0.5);
    EXPECT_TRUE(PrefManager::HasData(Tokens::SaveTimerToken())) << "played again at once";
    PrefManager::DeleteData(Tokens::SaveTimerToken());
    MainContainer::PopupManager()->RemoveAllPopups();
  }
}

TEST_F(DailyVideoTest, WithoutAHealthyServerTheButtonStaysHidden) {
  ShowButton(kMidnight + 12 * kHour);
  button->gameObject().SetActive(false);
  engine::Spawn(button.Get(), button->CheckForAppearingFreeCoin());
  h.RunFor(3.0);
  EXPECT_FALSE(button->gameObject().activeSelf()) << "the fixture's game server refuses";
}

}  // namespace
}  // namespace live_ops_test
