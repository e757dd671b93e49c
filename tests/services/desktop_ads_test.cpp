#include "platform/services/ads/desktop_ads.h"

#include <gtest/gtest.h>

#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/services/ads/desktop_ad_overlay.h"

namespace {

using platform::DesktopAdOverlay;

class DesktopAdsTest : public ::testing::Test {
 protected:
  DesktopAdOverlay* Overlay() {
    // Looked up afresh on each call, because the overlay object comes and goes with the ad; null
    // means that no ad is on screen.
    auto* go = h.Find("DesktopAd");
    return go ? go->GetComponent<DesktopAdOverlay>() : nullptr;
  }
  engine::testkit::Harness h;
  // The waits below go 0.1 s past these values: 2.1 s for the clip, 0.4 s for a requested ad and
  // 1.1 s for a prepared one.
  platform::DesktopAdTimings timings{2, 0.3, 1};
};

TEST_F(DesktopAdsTest, AdiveryLoadsInTheBackgroundAndAClipWatchedToTheEndEarnsTheReward) {
  platform::DesktopAdiverySdk sdk(timings);
  std::vector<std::string> events;
  auto listener = std::make_shared<platform::AdiveryListener>();
  listener->onRewardedAdLoaded = [&](const std::string& p) { events.push_back("loaded " + p); };
  listener->onRewardedAdClosed = [&](const std::string&, bool rewarded) {
    events.push_back(rewarded ? "closed rewarded" : "closed early");
  };
  listener->onError = [&](const std::string&, const std::string& reason) { events.push_back("error"); };
  sdk.AddListener(listener);
  sdk.Configure("app");
  sdk.PrepareRewardedAd("p");
  EXPECT_FALSE(sdk.IsLoaded("p"));
  h.RunFor(1.1);
  ASSERT_TRUE(sdk.IsLoaded("p"));

  sdk.Show("p");
  h.RunFor(2.1);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(Overlay()->completed());
  engine::testkit::Tap(h, "DesktopAd/Close");
  h.Step();
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded p", "closed rewarded"}));
  // The placement fetches its next ad by itself.
  h.RunFor(1.1);
  EXPECT_TRUE(sdk.IsLoaded("p"));

  sdk.Show("p");
  // Half a second is well short of the 2 s clip, so closing now must not earn the reward.
  h.RunFor(0.5);
  engine::testkit::Tap(h, "DesktopAd/Close");
  h.Step();
  // Only the last event is compared, since the automatic reload has added another "loaded p" in
  // between.
  EXPECT_EQ(events.back(), "closed early");
}

TEST_F(DesktopAdsTest, TapSellOpensRewardsAtTheEndAndClosesOnTheButton) {
  platform::DesktopTapSellSdk sdk(timings);
  std::vector<std::string> events;
  bool hooked = false;
  sdk.SetInitializationHooks([&] { hooked = true; }, nullptr);
  sdk.Initialize(
      "key", [&](const std::string& n) { events.push_back("init " + n); }, nullptr);
  h.Step();
  EXPECT_TRUE(hooked);
  std::string response;
  sdk.RequestRewardedAd(
      "zone", [&](const std::string& id) { response = id; }, nullptr);
  h.RunFor(0.4);
  ASSERT_FALSE(response.empty());
  platform::TapSellSdk::ShowCallbacks show;
  show.onOpened = [&](const std::string& z) { events.push_back("opened " + z); };
  show.onRewarded = [&](const std::string& z) { events.push_back("rewarded " + z); };
  show.onClosed = [&](const std::string& z) { events.push_back("closed " + z); };
  show.onError = [&](const std::string& m) { events.push_back("error"); };
  // The id received from the request ties this showing to the ad that was fetched, so ShowAd can
  // only follow an answered request.
  sdk.ShowAd("zone", response, show);
  h.RunFor(2.1);
  engine::testkit::Tap(h, "DesktopAd/Close");
  h.Step();
  EXPECT_EQ(events,
            (std::vector<std::string>{"init TapSell", "opened zone", "rewarded zone", "closed zone"}));

  // A response is shown once.
  sdk.ShowAd("zone", response, show);
  h.Step();
  // A showing that was accepted would have reported "opened zone" instead.
  EXPECT_EQ(events.back(), "error");
}

}  // namespace
