/*
 * Tests the two rewarded-video integrations, TapSellHandler and AdiveryManager, against scripted
 * SDK doubles published as the shared SDKs. A test scripts what the library will do, starts a play
 * with recording callbacks, then fires late events at it. The rule checked throughout is that a
 * play ends in exactly one of rewarded, closed or error. Initialisation, overlapping plays,
 * listener lifetime and keeping keys out of the log are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/ads/adivery_manager.h"
#include "online/ads/adivery_rewarded_ad.h"
#include "online/ads/tap_sell_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/harness.h"
#include "platform/services/ads/fake_adivery_sdk.h"
#include "platform/services/ads/fake_tap_sell_sdk.h"

namespace {

using platform::FakeAdiverySdk;
using platform::FakeTapSellSdk;
using ShowEvent = FakeTapSellSdk::ShowEvent;

// Which callbacks a play reached, in order.
struct Outcome {
  // The callbacks below capture this and append here, so an Outcome must stay in place for as long
  // as a library could still call one of them.
  std::vector<std::string> calls;
  std::function<void()> Rewarded() {
    return [this] { calls.push_back("rewarded"); };
  }
  std::function<void()> Closed() {
    return [this] { calls.push_back("closed"); };
  }
  std::function<void()> Error() {
    return [this] { calls.push_back("error"); };
  }
};

class AdNetworksTest : public ::testing::Test {
 protected:
  // The doubles are published before a test creates a handler or manager, because these reach the
  // SDK through the shared pointer. TapSellHandler keeps static state, so it is reset on both
  // sides of a test; otherwise one test's successful initialisation would carry over to the next.
  void SetUp() override {
    platform::TapSellSdk::SetShared(&tapSell);
    platform::AdiverySdk::SetShared(&adivery);
    online::TapSellHandler::ResetForTests();
  }
  void TearDown() override {
    online::TapSellHandler::ResetForTests();
    platform::TapSellSdk::SetShared(nullptr);
    platform::AdiverySdk::SetShared(nullptr);
  }

  // PlayAdd takes its callbacks as rewarded, error, closed, while AdiveryManager::PlayAd takes
  // rewarded, closed, error. They share one type, so a swap would compile and show up only as a
  // wrong outcome.
  void PlayTapSell(Outcome& outcome) {
    online::TapSellHandler::PlayAdd(outcome.Rewarded(), outcome.Error(), outcome.Closed());
  }
  // Everything a misbehaving library could still send after a play.
  void TapSellAftershocks() {
    tapSell.Emit({ShowEvent::Rewarded, ""});
    tapSell.Emit({ShowEvent::Closed, ""});
    tapSell.Emit({ShowEvent::Error, "late"});
    tapSell.EmitRequestError("late");
    // A second answer to a request that was already served; a handler that took it up would show
    // another video.
    tapSell.EmitResponse("late-response");
  }
  void AdiveryAftershocks() {
    // The flag tells whether the reward was earned: true leads to the rewarded callback, false to
    // the closed one.
    adivery.EmitClosed(true);
    adivery.EmitClosed(false);
    adivery.EmitError("late");
  }

  engine::testkit::Harness harness;
  FakeTapSellSdk tapSell;
  FakeAdiverySdk adivery;
};

TEST_F(AdNetworksTest, TapSellPlayEndsInExactlyOneCallbackWhateverFollows) {
  struct Case {
    const char* name;
    // The request outcome is played first; show holds the events sent once a video is on screen,
    // and stays empty where the request fails.
    FakeTapSellSdk::RequestOutcome request;
    std::vector<ShowEvent> show;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"watched, then the close",
       {FakeTapSellSdk::RequestOutcome::Respond, "r1"},
       FakeTapSellSdk::Watched(),
       "rewarded"},
      {"closed early",
       {FakeTapSellSdk::RequestOutcome::Respond, "r1"},
       FakeTapSellSdk::ClosedEarly(),
       "closed"},
      {"show error", {FakeTapSellSdk::RequestOutcome::Respond, "r1"}, FakeTapSellSdk::ShowFailed(), "error"},
      {"no video", {FakeTapSellSdk::RequestOutcome::Fail, "no fill"}, {}, "error"},
      {"reward reported twice",
       {FakeTapSellSdk::RequestOutcome::Respond, "r1"},
       {{ShowEvent::Rewarded, ""}, {ShowEvent::Rewarded, ""}, {ShowEvent::Error, "x"}},
       "rewarded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each queue is replaced by a single entry, so nothing unused from the previous case can steer
    // this one, and the shown list is cleared to count per case.
    tapSell.requestOutcomes = {c.request};
    tapSell.showScripts = {c.show};
    tapSell.shownResponses.clear();
    Outcome outcome;
    PlayTapSell(outcome);
    TapSellAftershocks();
    EXPECT_EQ(outcome.calls, std::vector<std::string>{c.expected});
    // A late second answer to the request never shows a second video.
    EXPECT_LE(tapSell.shownResponses.size(), 1u);
  }
}

// Plays three times: the first initialisation fails, the second succeeds and the third play must
// not initialise again, which makes two recorded keys.
TEST_F(AdNetworksTest, TapSellInitialisesUntilTheLibraryReportsSuccess) {
  engine::LogCapture log;
  tapSell.initOutcome = FakeTapSellSdk::InitOutcome::Fail;
  Outcome first;
  tapSell.showScripts = {FakeTapSellSdk::Watched()};
  PlayTapSell(first);
  EXPECT_FALSE(online::TapSellHandler::initialized());

  tapSell.initOutcome = FakeTapSellSdk::InitOutcome::Succeed;
  Outcome second;
  PlayTapSell(second);
  EXPECT_TRUE(online::TapSellHandler::initialized());
  Outcome third;
  PlayTapSell(third);

  // Tried again after the failure, never after the success.
  EXPECT_EQ(tapSell.initializeKeys, (std::vector<std::string>{"desktop-sandbox-key", "desktop-sandbox-key"}));
  EXPECT_EQ(tapSell.requestedZones.back(), "desktop-rewarded-zone");
  EXPECT_TRUE(log.Contains("Try to InitializeTapSellSdk"));
  EXPECT_TRUE(log.Contains("TapSell Initialized Successfully."));
  // The key is handed to the library but must not appear in any log line.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("desktop-sandbox-key"), std::string::npos);
}

TEST_F(AdNetworksTest, AdiveryPlayEndsInExactlyOneCallbackWhateverFollows) {
  struct Case {
    const char* name;
    bool loaded;
    std::vector<FakeAdiverySdk::Event> show;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"watched", true, FakeAdiverySdk::Watched(), "rewarded"},
      {"closed early", true, FakeAdiverySdk::ClosedEarly(), "closed"},
      {"error during the video", true, FakeAdiverySdk::Failed(), "error"},
      {"nothing loaded yet", false, {}, "error"},
  };
  // One manager serves all the cases, so each play must also release the running state when it
  // ends, even after an error. Otherwise the next case would fail at once as an overlapping play.
  online::AdiveryManager manager;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    adivery.SetLoaded("desktop-rewarded-placement", c.loaded);
    adivery.showScripts = {c.show};
    adivery.shown.clear();
    Outcome outcome;
    manager.PlayAd<online::AdiveryRewardedAd>(outcome.Rewarded(), outcome.Closed(), outcome.Error());
    AdiveryAftershocks();
    EXPECT_EQ(outcome.calls, std::vector<std::string>{c.expected});
    // Without a loaded ad the play has to fail before anything is shown.
    EXPECT_EQ(adivery.shown.size(), c.loaded ? 1u : 0u);
  }
}

TEST_F(AdNetworksTest, AdiverySecondPlayWhileOneRunsFailsAtOnceAndLeavesTheFirstAlone) {
  online::AdiveryManager manager;
  adivery.SetLoaded("desktop-rewarded-placement", true);
  Outcome first, second;
  manager.PlayAd<online::AdiveryRewardedAd>(first.Rewarded(), first.Closed(), first.Error());
  // Loaded again, so the second play cannot fail for want of an ad; the error can only come from
  // the play still running. No show script is set, which is what leaves the first one open.
  adivery.SetLoaded("desktop-rewarded-placement", true);
  manager.PlayAd<online::AdiveryRewardedAd>(second.Rewarded(), second.Closed(), second.Error());
  EXPECT_EQ(second.calls, std::vector<std::string>{"error"});
  EXPECT_TRUE(first.calls.empty());

  // Ends the first play. The second already had its error and must not receive this event too.
  adivery.EmitClosed(true);
  EXPECT_EQ(first.calls, std::vector<std::string>{"rewarded"});
  EXPECT_EQ(second.calls, std::vector<std::string>{"error"});
  EXPECT_EQ(adivery.shown.size(), 1u);
}

TEST_F(AdNetworksTest, AdiveryIsSetUpOnceAndForgottenWithItsManager) {
  // Capturing starts before the manager exists, so that the lines written during its set-up are
  // searched too.
  engine::LogCapture log;
  {
    online::AdiveryManager manager;
    EXPECT_EQ(adivery.configuredAppIds, std::vector<std::string>{"desktop-sandbox-app"});
    EXPECT_EQ(adivery.prepared, std::vector<std::string>{"desktop-rewarded-placement"});
    // The manager registers one listener when it is constructed and must remove it when destroyed,
    // or the library would call into a dead object.
    EXPECT_EQ(adivery.LiveListenerCount(), 1);
  }
  EXPECT_EQ(adivery.LiveListenerCount(), 0);
  adivery.EmitClosed(true);  // reaches nothing, and nothing breaks
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("desktop-sandbox-app"), std::string::npos);
    EXPECT_EQ(line.text.find("desktop-rewarded-placement"), std::string::npos);
  }
}

}  // namespace
