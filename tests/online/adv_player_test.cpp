/*
 * Tests AdvPlayer, which alternates rewarded videos between two ad networks by means of a flag
 * kept in the preferences, and the popups TapSellHandler shows when a video was not finished or
 * failed. The player tests script both SDK doubles, play, and check the callback reached and the
 * flag left behind. The popup test instead boots a small scene with the popup components and steps
 * frames, because messages are queued and shown one at a time.
 */
#include "online/ads/adv_player.h"

#include <gtest/gtest.h>

#include "content/popups/popup_templates.h"
#include "app/composition/main_container.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/popups/text_popup.h"
#include "foundation/prefs/pref_manager.h"
#include "online/ads/tap_sell_handler.h"
#include "platform/engine/prefs.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/ui/text.h"
#include "platform/services/ads/fake_adivery_sdk.h"
#include "platform/services/ads/fake_tap_sell_sdk.h"
#include "platform/services/notifications/fake_notification_service.h"

namespace {

using online::AdvPlayer;
using platform::FakeAdiverySdk;
using platform::FakeTapSellSdk;

// Must equal the placement the Adivery manager asks for; loading an ad under another name would
// look like no ad at all.
constexpr const char* kPlacement = "desktop-rewarded-placement";

class AdvPlayerTest : public ::testing::Test {
 protected:
  // Order matters here. The static holders are emptied first, then the doubles are published, and
  // the Adivery manager is created last because its construction already configures the shared SDK
  // and registers a listener with it.
  void SetUp() override {
    foundation::PrefManager::ResetForTests();
    foundation::MainContainer::ResetForTests();
    online::TapSellHandler::ResetForTests();
    platform::TapSellSdk::SetShared(&tapSell);
    platform::AdiverySdk::SetShared(&adivery);
    platform::NotificationService::SetShared(&notifications);
    foundation::MainContainer::AdiveryManager();  // the container sets the network up
  }
  void TearDown() override {
    // Dropped while the doubles are still published, since the Adivery manager removes its
    // listener from the SDK as it goes.
    foundation::MainContainer::ResetForTests();
    online::TapSellHandler::ResetForTests();
    platform::TapSellSdk::SetShared(nullptr);
    platform::AdiverySdk::SetShared(nullptr);
    platform::NotificationService::SetShared(nullptr);
    foundation::PrefManager::ResetForTests();
  }
  // Names the network of the next play: 0 is Adivery and 1 is TapSell. Reads the engine's store
  // directly, with 0 when nothing has been saved yet, as on a fresh install.
  int Flag() { return h.world().prefs().GetInt(AdvPlayer::TapSellAdServiceToken, 0); }
  // Plays one video and returns the callbacks it reached.
  std::vector<std::string> Play() {
    // Shared with the three callbacks, so that one kept by a network past the end of Play would
    // still append to a live list instead of a dead local.
    auto calls = std::make_shared<std::vector<std::string>>();
    AdvPlayer::PlayRewardedVideo([calls] { calls->push_back("rewarded"); },
                                 [calls] { calls->push_back("closed"); },
                                 [calls] { calls->push_back("error"); });
    // Whatever a network still sends afterwards reaches nothing.
    tapSell.Emit({FakeTapSellSdk::ShowEvent::Rewarded, ""});
    tapSell.Emit({FakeTapSellSdk::ShowEvent::Closed, ""});
    tapSell.Emit({FakeTapSellSdk::ShowEvent::Error, "late"});
    tapSell.EmitRequestError("late");
    // Both networks get late events, whichever one played, so a leak from the idle one would show
    // as well.
    adivery.EmitClosed(true);
    adivery.EmitClosed(false);
    adivery.EmitError("late");
    return *calls;
  }

  engine::testkit::Harness h;
  FakeTapSellSdk tapSell;
  FakeAdiverySdk adivery;
  platform::FakeNotificationService notifications;
};

// Follows the flag over three plays: it starts at 0, Adivery fails and leaves 1, TapSell plays and
// leaves 0, Adivery plays and leaves 1. A failed play therefore moves on to the other network too.
TEST_F(AdvPlayerTest, FreshInstallStartsWithAdiveryAndEveryPlayFlipsTheNetwork) {
  adivery.SetLoaded(kPlacement, false);  // the first play fails: it flips all the same
  EXPECT_EQ(Play(), std::vector<std::string>{"error"});
  EXPECT_TRUE(adivery.shown.empty());
  EXPECT_EQ(Flag(), 1);
  // Adivery's failure is reported as it is; the same play does not fall back to TapSell.
  EXPECT_TRUE(tapSell.requestedZones.empty());

  tapSell.showScripts = {FakeTapSellSdk::Watched()};
  EXPECT_EQ(Play(), std::vector<std::string>{"rewarded"});
  EXPECT_EQ(tapSell.requestedZones.size(), 1u);
  EXPECT_EQ(Flag(), 0);

  adivery.SetLoaded(kPlacement, true);
  adivery.showScripts = {FakeAdiverySdk::Watched()};
  EXPECT_EQ(Play(), std::vector<std::string>{"rewarded"});
  EXPECT_EQ(adivery.shown.size(), 1u);
  EXPECT_EQ(Flag(), 1);
  // Kept through the store's key registry, so it survives in the cloud copy too.
  EXPECT_TRUE(
      foundation::PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey("TapSell_Ad_Service_Token"));
}

TEST_F(AdvPlayerTest, ExactlyOneCallbackPerPlayUnderEveryOutcome) {
  struct Case {
    const char* name;
    // Sets up both doubles alike, since the script does not know which network the flag will
    // choose.
    std::function<void(FakeAdiverySdk&, FakeTapSellSdk&)>
        script;  // the outcome of the next play, whichever network
    std::string expected;
  };
  const Case cases[] = {
      {"watched",
       [](FakeAdiverySdk& adivery, FakeTapSellSdk& tapSell) {
         adivery.SetLoaded(kPlacement, true);
         adivery.showScripts = {FakeAdiverySdk::Watched()};
         tapSell.showScripts = {FakeTapSellSdk::Watched()};
       },
       "rewarded"},
      {"closed early",
       [](FakeAdiverySdk& adivery, FakeTapSellSdk& tapSell) {
         adivery.SetLoaded(kPlacement, true);
         adivery.showScripts = {FakeAdiverySdk::ClosedEarly()};
         tapSell.showScripts = {FakeTapSellSdk::ClosedEarly()};
       },
       "closed"},
      {"failed while playing",
       [](FakeAdiverySdk& adivery, FakeTapSellSdk& tapSell) {
         adivery.SetLoaded(kPlacement, true);
         adivery.showScripts = {FakeAdiverySdk::Failed()};
         tapSell.showScripts = {FakeTapSellSdk::ShowFailed()};
       },
       "error"},
      {"no video to show",
       [](FakeAdiverySdk& adivery, FakeTapSellSdk& tapSell) {
         adivery.SetLoaded(kPlacement, false);
         tapSell.requestOutcomes = {{FakeTapSellSdk::RequestOutcome::Fail, "no fill"}};
       },
       "error"},
  };
  for (const Case& c : cases) {
    // The name is just a label for failure messages. The choice comes from the flag, which each
    // play flips: a case starts at 0 with Adivery, goes on with TapSell and ends at 0 again. An
    // odd number of plays per case would make the labels wrong.
    for (const char* network : {"Adivery", "TapSell"}) {
      SCOPED_TRACE(std::string(c.name) + " on " + network);
      c.script(adivery, tapSell);
      EXPECT_EQ(Play(), std::vector<std::string>{c.expected});
      // Each play uses one network, so the other double still holds its script; left there, it
      // could decide a later play.
      tapSell.showScripts.clear();
      adivery.showScripts.clear();
    }
  }
}

}  // namespace

namespace {

// Checks that the two messages wait in one queue, appear one after the other, and call back on
// closing rather than on queuing.
TEST(TapSellMessagesTest, QueueTheStandardTextPopupAndReturnWhenItCloses) {
  engine::testkit::Harness h;
  foundation::MainContainer::ResetForTests();
  platform::FakeNotificationService notifications;
  platform::NotificationService::SetShared(&notifications);
  content::RegisterPopupTemplates(h.world().assets());
  // The display object carries the components that take messages from the queue and put them on
  // screen, so the scene must be loaded before a popup can appear.
  h.world().scenes().Register("Boot", 0, [](engine::Scene&) {
    engine::GameObject* display = engine::GameObject::Create("PopupDisplay");
    display->AddComponent<foundation::PopupPreviewer>();
    display->AddComponent<foundation::PopupManagementController>();
  });
  h.world().scenes().LoadScene("Boot");
  int returned = 0;
  online::TapSellHandler::ShowCloseVideo([&] { ++returned; });
  // The callback is optional: a message with none is queued like any other.
  online::TapSellHandler::ShowError(nullptr);
  auto& popups = *foundation::MainContainer::PopupManager();
  // Both are still queued here, because no frame has run since they were added.
  ASSERT_EQ(popups.GetPopUpManagerQueueCount(), 2);
  h.Step();
  ASSERT_TRUE(popups.HasActivePopup());
  auto* shown = popups.GetAtivePopup()->GetComponent<foundation::TextPopup>();
  // The title says "error" and the text below says that the video was not watched to the end, so
  // this is the message queued first.
  EXPECT_EQ(shown->title.Get()->text, "خطا!!");
  EXPECT_EQ(shown->text.Get()->text, "ویدیو رو کامل ندیدی!!");
  shown->Close();
  // Gives the closing popup a second of frames to go away and the next one time to come up.
  h.RunFor(1);
  EXPECT_EQ(returned, 1);
  // The second message comes up once the first has gone.
  ASSERT_TRUE(popups.HasActivePopup());
  // The text says that playing the video ran into an error.
  EXPECT_EQ(popups.GetAtivePopup()->GetComponent<foundation::TextPopup>()->text.Get()->text,
            "پخش ویدیو با خطا مواجه شد!!");
  // The container goes before the notification double is withdrawn, in the same order as in the
  // fixture's TearDown.
  foundation::MainContainer::ResetForTests();
  platform::NotificationService::SetShared(nullptr);
}

}  // namespace
