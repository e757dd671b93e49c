// The special offer on the real main menu over the scriptable store: its popup lays out the items of
// the configuration in force, and its button buys the offer's product through the shop's purchase
// flow, which grants the product's payouts once the game server says yes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/composition/layer_wiring.h"
#include "content/ui/ui_kit.h"
#include "foundation/utils/localization_utils.h"
#include "home/payment/payment_container.h"
#include "home/shop/shop_purchase_handler.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_config.h"
#include "live_ops/special_offer/special_offer_popup.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/services/billing/fake_store_billing.h"
#include "tests/home/main_menu_fixture.h"
#include "tests/story/past_the_intro.h"

namespace home_test {
namespace {

using live_ops::SpecialOfferConfig;
using live_ops::SpecialOfferItem;
using live_ops::SpecialOfferPopup;
using Outcome = platform::FakeStoreBilling::Outcome;

// Answers after a 0.1 s delay instead of at once, so a purchase has to wait across frames for its
// validation; tests that check payouts run the clock for 1 s after the tap for this reason.
engine::Task<online::PurchaseValidationResultModel> Yes(online::PurchaseValidationRequestModel) {
  co_await engine::Delay(0.1f);
  co_return online::PurchaseValidationResultModel{true, "", true};
}

// Puts a scripted store and the validator above behind the shop's purchase flow, which reads both
// from process-wide settings. SetUp installs them before a menu opens, and TearDown clears each
// one so that later tests don't inherit them.
class SpecialOfferTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    story_testing::MarkFirstIntroSeen(h.world().prefs());
    payment::PaymentContainer::ResetForTests();
    platform::StoreBilling::SetShared(&store);
    // The limit is an engine delay like the one in Yes, so the time-out and the validation run on
    // the same clock.
    home::ShopPurchaseHandler::SetTimeLimit([](float seconds) { return engine::Delay(seconds); });
    home::ShopPurchaseHandler::SetValidator(Yes);
  }
  void TearDown() override {
    // The hooks are undone in the reverse order of SetUp, before the base fixture tears down what
    // it built.
    home::ShopPurchaseHandler::SetValidator(nullptr);
    home::ShopPurchaseHandler::SetTimeLimit(nullptr);
    platform::StoreBilling::SetShared(nullptr);
    payment::PaymentContainer::ResetForTests();
    MainMenuTest::TearDown();
  }
  // The offer active with `config` (as remote configuration may have changed it), the menu open, and
  // the popup opened from its home-screen button.
  SpecialOfferPopup* OpenOffer(std::shared_ptr<SpecialOfferConfig> config) {
    auto& liveOps = *MainContainer::LiveOpsSubContainer();
    // Init comes before the model is put in, and the model before OpenMenu, so the offer is
    // already active when the menu comes up.
    liveOps.Init();
    auto model = std::make_shared<live_ops::EventActivationModel>();
    model->config = config;
    // Both flags are set by hand, so the offer counts as running without going through an
    // activation.
    model->hasActivated = model->hasStarted = true;
    // The collection is keyed by the config's type, so the key has to be SpecialOfferConfig
    // itself.
    liveOps.EventModelCollection.SetItem(typeid(SpecialOfferConfig), model);
    OpenMenu();
    h.RunFor(2.0);
    // Drops whatever the menu opened by itself during the two seconds, so that the offer's popup
    // neither waits behind it nor is mistaken for it.
    MainContainer::PopupManager()->RemoveAllPopups();
    engine::GameObject* canvas = engine::GameObject::Create("HomeCanvas");
    content::ui::MakeScreenCanvas(*canvas, 0);
    auto* icon =
        engine::Instantiate("SpecialOfferButton", canvas)->GetComponent<live_ops::SpecialOfferHUDIcon>();
    h.Frames(2);
    engine::testkit::Tap(h, *icon->openPopupButton);
    engine::testkit::Tap(h, *icon->openPopupButton);  // a second tap opens no second popup
    h.RunFor(1.0);
    // An empty queue shows that the second tap left nothing waiting behind the open popup. EXPECT
    // is needed here, since ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0);
    // Null when no such popup is active, so callers assert on the result before using it.
    return Active<SpecialOfferPopup>();
  }
  // Each pair is (special, value), kept in the order given: {true, 12} becomes an item with the
  // special ribbon and a reward of 12 coins.
  static std::shared_ptr<SpecialOfferConfig> Offer(const std::vector<std::pair<bool, int>>& items) {
    auto config = std::make_shared<SpecialOfferConfig>();
    config->eventId = "SpecialOffer";
    config->mainPopupKey = "SpecialOfferPopup";
    for (const auto& [special, value] : items)
      config->purchaseReward.push_back(
          {{special, "rewards/coin", special ? "liveops/OfferRibbon-Special" : "liveops/OfferRibbon-Normal"},
           {foundation::RewardType::coin, value, {}}});
    return config;
  }
  // Each item of a holder as "count@scale".
  static std::vector<std::string> Items(const engine::RectTransform* holder) {
    std::vector<std::string> shown;
    // A null holder gives an empty list, and children without a SpecialOfferItem are skipped.
    for (int i = 0; holder && i < holder->childCount(); ++i) {
      auto* item = holder->GetChild(i)->gameObject().GetComponent<SpecialOfferItem>();
      if (!item) continue;
      // The scale is cut to three characters: 1.2 prints as "1.200000" and becomes "1.2".
      shown.push_back(item->countText->text + "@" +
                      std::to_string(item->transform().localScale.x).substr(0, 3));
    }
    return shown;
  }
  static std::string X(int n) {
    return "x" + foundation::LocalizationUtils::ToPersianNumbers(std::to_string(n));
  }
  // Two frames only set the purchase going; the caller has to run the clock on for it to finish.
  void TapBuy(SpecialOfferPopup* popup) {
    engine::testkit::Tap(h, *popup->purchaseButton);
    h.Frames(2);
  }

  // The shared store setting points at this member, so TearDown must clear it before the fixture
  // is destroyed.
  platform::FakeStoreBilling store;
};

// Special and normal items alternate in the input, so the expected 12, 14 and 11, 13, 15 show both
// the split and the order kept within each holder.
TEST_F(SpecialOfferTest, TheItemsInForceLandInTheirHoldersInOrderTheSpecialOnesLarger) {
  // Not the built-in asset's items: the configuration the event runs with.
  SpecialOfferPopup* popup =
      OpenOffer(Offer({{false, 11}, {true, 12}, {false, 13}, {true, 14}, {false, 15}}));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Items(popup->specialRewardHolder.Get()),
            (std::vector<std::string>{X(12) + "@1.2", X(14) + "@1.2"}));
  EXPECT_EQ(Items(popup->normalRewardHolder.Get()),
            (std::vector<std::string>{X(11) + "@1.0", X(13) + "@1.0", X(15) + "@1.0"}));
  auto* first = popup->specialRewardHolder->GetChild(0)->gameObject().GetComponent<SpecialOfferItem>();
  ASSERT_TRUE(first->ribbonImage->sprite);
  EXPECT_EQ(first->ribbonImage->sprite->key, "liveops/OfferRibbon-Special");
}

TEST_F(SpecialOfferTest, TwoPurchasesInOneActivationGrantThePayoutsTwiceAndThePopupStaysOpen) {
  SpecialOfferPopup* popup = OpenOffer(Offer({{true, 1}}));
  ASSERT_NE(popup, nullptr);
  const payment::Product& product = popup->purchaseButton->product;
  ASSERT_EQ(product.id, "special_offer_1");
  // The expected coins come from the product's payouts, not from the offer's item, whose value of
  // 1 is only what the popup displays.
  int coins = 0;
  for (const payment::Payout& p : product.payouts)
    if (p.subtype == "coin") coins = p.quantity;
  const int before = Data().PlayerCoin(), magnets = Data().PlayerMagnetPowerup();
  for (int purchase = 1; purchase <= 2; ++purchase) {
    TapBuy(popup);
    h.RunFor(1.0);
    ASSERT_EQ(Active<SpecialOfferPopup>(), popup) << "the popup stays open after purchase " << purchase;
    // Checked against the running total: after the second purchase the balance must be before + 2
    // * coins.
    EXPECT_EQ(Data().PlayerCoin(), before + purchase * coins);
  }
  // Three magnets for each of the two purchases.
  EXPECT_EQ(Data().PlayerMagnetPowerup(), magnets + 2 * 3);
  EXPECT_EQ(store.purchasedSkus, (std::vector<std::string>{"special_offer_1", "special_offer_1"}));
}

TEST_F(SpecialOfferTest, AFailedPurchaseKeepsThePopupOpenAndGrantsNothing) {
  SpecialOfferPopup* popup = OpenOffer(Offer({{true, 1}}));
  ASSERT_NE(popup, nullptr);
  const int before = Data().PlayerCoin();
  store.purchaseOutcomes = {Outcome::Fail};
  TapBuy(popup);
  h.RunFor(1.0);
  EXPECT_EQ(Active<SpecialOfferPopup>(), popup);
  EXPECT_EQ(Data().PlayerCoin(), before);
}

// A double tap buys once; a tap while the popup closes buys nothing.
TEST_F(SpecialOfferTest, TheBuyButtonStartsOnePurchaseForADoubleTapAndNoneWhileThePopupCloses) {
  SpecialOfferPopup* popup = OpenOffer(Offer({{true, 1}}));
  ASSERT_NE(popup, nullptr);
  // A pending outcome keeps the first purchase open, so the second tap lands while it is still in
  // flight.
  store.purchaseOutcomes = {Outcome::Pending};
  engine::testkit::Tap(h, *popup->purchaseButton);
  engine::testkit::Tap(h, *popup->purchaseButton);
  h.Frames(4);
  EXPECT_EQ(store.purchasedSkus.size(), 1u);
  // Ends the pending purchase, so that the tap further down is refused because of the closing
  // popup and not because a purchase is still running.
  store.RaisePurchaseFailed("special_offer_1");
  h.RunFor(1.0);

  // The reference turns false once the popup is destroyed, which the raw pointer can't show.
  engine::Ref<SpecialOfferPopup> ref = popup;
  engine::testkit::Tap(h, *popup->closeButtons[0]);
  h.Frames(1);
  // Must hold before the next tap, which reads the button through the raw pointer.
  ASSERT_TRUE(ref) << "still closing";
  engine::testkit::Tap(h, *popup->purchaseButton);
  h.RunFor(1.0);
  EXPECT_FALSE(ref);
  EXPECT_EQ(store.purchasedSkus.size(), 1u);
}

TEST_F(SpecialOfferTest, WithTheOfferNoLongerActiveItsPopupClosesItself) {
  OpenMenu();
  h.RunFor(2.0);
  MainContainer::PopupManager()->RemoveAllPopups();
  // Shown directly by its key, with no activation model put in as OpenOffer does, so the popup
  // finds no running offer.
  MainContainer::PopupManager()->ShowPopup("SpecialOfferPopup");
  h.RunFor(1.0);
  EXPECT_EQ(Active<SpecialOfferPopup>(), nullptr);
}

}  // namespace
}  // namespace home_test

namespace home_test {
namespace {

// The shipped designer data of both events: every template and picture they name exists, the offer has
// its two special and three normal items, and the video its rewards, time and Persian texts.
TEST_F(MainMenuTest, TheShippedOfferAndVideoNameOnlyWhatExists) {
  engine::Assets& assets = h.world().assets();
  const auto offer = assets.Load<SpecialOfferConfig>("SpecialOfferConfig");
  const auto video = assets.Load<live_ops::HourlyAdvertisementConfig>("HourlyAdvertisementConfig");
  const std::vector<std::string> keys = assets.TemplateKeys();
  auto has = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
  // Borrowed pointers: offer and video own the configs and stay in scope for the whole test.
  const std::vector<const live_ops::BaseLiveOpsEventConfig*> events = {offer.get(), video.get()};
  for (const live_ops::BaseLiveOpsEventConfig* config : events) {
    EXPECT_TRUE(has(config->buttonKey)) << config->buttonKey;
    EXPECT_TRUE(has(config->mainPopupKey)) << config->mainPopupKey;
  }
  int special = 0, normal = 0;
  for (const auto& [item, reward] : offer->PurchaseReward()) {
    // The conditional picks the counter itself, so the increment lands on special or normal.
    ++(item.isSpecial ? special : normal);
    // Relies on Load throwing for a missing sprite; the key is printed to show which item failed.
    EXPECT_NO_THROW(assets.Load<engine::Sprite>(item.icon)) << item.icon;
    EXPECT_NO_THROW(assets.Load<engine::Sprite>(item.ribbon)) << item.ribbon;
    EXPECT_GT(reward.value, 0);
  }
  EXPECT_EQ(special, 2);
  EXPECT_EQ(normal, 3);
  // Fatal on a mismatch, because the next line indexes into the list.
  ASSERT_EQ(video->rewardModels.size(), 2u);
  EXPECT_EQ(video->rewardModels[0].Type, foundation::RewardType::coin);
  // The wait between videos is exactly one day, compared in ticks.
  EXPECT_EQ(video->hourlyAdvertisementTime.GetTimeSpan().ticks, foundation::TimeSpan::TicksPerDay);
  EXPECT_FALSE(video->timerKey.empty());
  EXPECT_FALSE(video->onReadyMessage.empty());
  EXPECT_FALSE(video->onNotReadyMessage.empty());
  EXPECT_TRUE(video->hasAutoStart);
}

}  // namespace
}  // namespace home_test
