// The shop on the real main menu over the scriptable store: purchases checked by the game server
// before anything is granted, granted once whatever the handlers and restarts, consumed only after;
// the purchase analytics; the free daily coins on the server's day.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/composition/layer_wiring.h"
#include "foundation/clock/server_time_source.h"
#include "foundation/clock/time_manager.h"
#include "foundation/clock/time_tracking_controller.h"
#include "foundation/popups/text_popup.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/localization_utils.h"
#include "home/counters/in_shop_player_data_updater.h"
#include "home/payment/payment_container.h"
#include "home/payment/payment_wrapper.h"
#include "home/payment/purchase_button.h"
#include "home/shop/daily_free_coin_handler.h"
#include "home/shop/pending_purchases.h"
#include "home/shop/shop_purchase_handler.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/custom_server_analytics_service.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/analytics/metrix_analytics_service.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/services/billing/fake_store_billing.h"
#include "tests/home/analytics_recorder.h"
#include "tests/home/main_menu_fixture.h"

namespace home_test {
namespace {

using home::PendingPurchases;
using home::ShopPurchaseHandler;
using online::PurchaseValidationRequestModel;
using online::PurchaseValidationResultModel;
using Outcome = platform::FakeStoreBilling::Outcome;

// What the game server says about the next purchases: after `seconds` of game time, its Result (or
// no answer at all when the call failed).
struct Verdict {
  float seconds = 0.1f;
  bool valid = true;
  bool answered = true;
};

engine::Task<PurchaseValidationResultModel> Answer(Verdict v) {
  co_await engine::Delay(v.seconds);
  co_return PurchaseValidationResultModel{v.valid, "", v.answered};
}

class ShopTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    payment::PaymentContainer::ResetForTests();
    platform::StoreBilling::SetShared(&store);
    // Game time, so the edge of the limit can be stepped to by the millisecond.
    ShopPurchaseHandler::SetTimeLimit([](float seconds) { return engine::Delay(seconds); });
    ShopPurchaseHandler::SetValidator([this](PurchaseValidationRequestModel r) {
      requests.push_back(r);
      return Answer(verdict);
    });
  }
  void TearDown() override {
    ShopPurchaseHandler::SetValidator(nullptr);
    ShopPurchaseHandler::SetTimeLimit(nullptr);
    platform::StoreBilling::SetShared(nullptr);
    payment::PaymentContainer::ResetForTests();
    foundation::WireLowerLayers();
    MainMenuTest::TearDown();
  }
  void OpenShop() {
    OpenMenu();
    InstallAnalyticsRecorders(&reports);
    h.Frames(2);
  }
  // A new main menu, as the next start of the game would make it: whatever ran is gone, the store and
  // the preferences stay.
  void Restart() {
    h.world().scenes().LoadScene("MainMenu");
    h.Frames(3);
  }
  void Buy(const std::string& sku) {
    payment::PurchaseButton* button = payment::PaymentContainer::GetPurchaseButton(sku);
    ASSERT_NE(button, nullptr) << sku;
    button->PurchaseProduct();
  }
  int Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& r : reports) n += r.find(fragment) != std::string::npos;
    return n;
  }
  std::string ActiveText() {
    auto* popup = Active<foundation::TextPopup>();
    return popup ? popup->text.Get()->text : "";
  }
  void ClosePopups() {
    while (ActivePopup()) {
      if (auto* popup = ActivePopup()->GetComponent<foundation::BasePopupController>()) popup->Close();
      h.RunFor(1);
    }
  }

  platform::FakeStoreBilling store;
  Verdict verdict;
  std::vector<PurchaseValidationRequestModel> requests;
  std::vector<std::string> reports;
};

TEST_F(ShopTest, TheServerDecidesWithinTwoSecondsAndNothingIsGrantedWithoutItsYes) {
  struct Case {
    const char* name;
    Verdict verdict;
    bool granted;
    bool consumed;
    const char* message;
  };
  const Case cases[] = {
      {"valid at 1999 ms", {1.999f, true}, true, true, ""},
      {"refused at 1999 ms", {1.999f, false}, false, true, "خرید شما از فروشگاه با شکست مواجه شد!"},
      {"a failed call", {0.1f, false, false}, false, false, "به‌محض تأیید سرور"},
      {"no answer by 2000 ms", {5, true}, false, false, "به‌محض تأیید سرور"},
  };
  OpenShop();
  ASSERT_NE(MainMenuContainer::ShopPurchaseHandler().Get(), nullptr) << "published when created";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClosePopups();
    // What an earlier case left waiting is no concern of this one.
    for (const auto& p : PendingPurchases::Load()) PendingPurchases::Remove(p.token);
    reports.clear();
    verdict = c.verdict;
    const int coins = Data().PlayerCoin();
    const size_t consumed = store.consumedTokens.size();
    Buy("coin_pack_1");
    ASSERT_EQ(PendingPurchases::Load().size(), 1u) << "recorded before anything else";
    h.RunFor(1.99);
    h.RunFor(0.0205, 0.001);
    EXPECT_EQ(Data().PlayerCoin(), coins + (c.granted ? 1000 : 0));
    EXPECT_EQ(store.consumedTokens.size(), consumed + (c.consumed ? 1 : 0));
    EXPECT_EQ(PendingPurchases::Load().size(), c.consumed ? 0u : 1u);
    EXPECT_EQ(Count("revenue"), c.granted ? 3 : 0);
    EXPECT_EQ(Count("Pur_Mykt_Success"), c.granted ? 2 : 0);
    if (*c.message) {
      h.RunFor(0.5);
      EXPECT_NE(ActiveText().find(c.message), std::string::npos) << ActiveText();
    }
  }
}

TEST_F(ShopTest, APendingPurchaseIsCheckedAgainAtTheNextStartAndGrantedOnce) {
  OpenShop();
  verdict = {5, true};  // the server is too slow this time
  Buy("coin_pack_1");
  h.RunFor(2.5);
  const int coins = Data().PlayerCoin();
  ASSERT_EQ(PendingPurchases::Load().size(), 1u);
  // No second purchase while it waits.
  Buy("coin_pack_2");
  EXPECT_EQ(store.purchasedSkus.size(), 1u);

  verdict = {0.1f, true};
  Restart();
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), coins + 1000);
  EXPECT_TRUE(PendingPurchases::Load().empty());
  EXPECT_TRUE(store.owned.empty());
  Restart();
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), coins + 1000);
}

TEST_F(ShopTest, KilledBetweenTheStoresSuccessAndTheGrantTheNextStartGrantsOnceAndConsumes) {
  OpenShop();
  const int coins = Data().PlayerCoin();
  // Killed while the server was being asked.
  verdict = {1, true};
  Buy("coin_pack_1");
  h.RunFor(0.5);
  Restart();
  // And killed before the game even heard of a second purchase the store took.
  store.owned.push_back({"coin_pack_2", "paid-while-the-game-was-gone"});
  Restart();
  h.RunFor(2);
  EXPECT_EQ(Data().PlayerCoin(), coins + 1000 + 2500);
  EXPECT_TRUE(store.owned.empty());
  EXPECT_TRUE(PendingPurchases::Load().empty());
  Restart();
  h.RunFor(2);
  EXPECT_EQ(Data().PlayerCoin(), coins + 1000 + 2500);
}

TEST_F(ShopTest, KilledBetweenTheGrantAndTheConsumeNothingIsGrantedTwice) {
  OpenShop();
  const int coins = Data().PlayerCoin();
  store.consumeOutcome = Outcome::Pending;  // the store never hears the consume: the game is killed
  Buy("coin_pack_1");
  h.RunFor(1);
  ASSERT_EQ(Data().PlayerCoin(), coins + 1000);
  ASSERT_EQ(store.owned.size(), 1u);
  store.consumeOutcome = Outcome::Succeed;
  const size_t asked = requests.size();
  Restart();
  h.RunFor(2);
  EXPECT_EQ(Data().PlayerCoin(), coins + 1000);
  EXPECT_EQ(requests.size(), asked) << "a granted purchase is not checked again";
  EXPECT_TRUE(store.owned.empty());
  EXPECT_TRUE(PendingPurchases::Load().empty());
}

TEST_F(ShopTest, OnePurchaseIsGrantedOnceHoweverManyHandlersHearIt) {
  OpenShop();
  // The in-level shop's handler beside the page's, and a late duplicate of the store's event.
  engine::GameObject* popup = engine::GameObject::Create("SecondShop");
  popup->AddComponent<ShopPurchaseHandler>();
  h.Frames(2);
  const int coins = Data().PlayerCoin();
  store.purchaseOutcomes = {Outcome::Pending};
  Buy("coin_pack_1");
  const platform::StorePurchase paid = store.EmitPaid("coin_pack_1");
  store.RaisePurchaseSucceeded(paid);
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), coins + 1000);
  EXPECT_EQ(requests.size(), 1u);
  store.RaisePurchaseSucceeded(paid);
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), coins + 1000);

  // Gone, it takes only its own callbacks with it: the page's handler still grants.
  engine::Destroy(popup);
  h.Frames(2);
  ClosePopups();
  Buy("coin_pack_2");
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), coins + 1000 + 2500);
}

TEST_F(ShopTest, PayoutsGrantTheirRewardsAndOthersAreDropped) {
  const auto rewards = ShopPurchaseHandler::CreateReward(
      {{"coin", 500}, {"magnetPowerup", 3}, {"shufflePowerup", 2}, {"unlimitedHeart", 1}});
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[0].Type, foundation::RewardType::coin);
  EXPECT_EQ(rewards[0].value, 500);
  EXPECT_EQ(rewards[1].Type, foundation::RewardType::MagnetPowerup);
  EXPECT_EQ(rewards[1].value, 3);

  OpenShop();
  const int coins = Data().PlayerCoin(), magnets = Data().PlayerMagnetPowerup();
  const int bars = Data().PlayerCacheFromBarPowerup();
  Buy("powerup_bundle_1");  // coin 500, magnet 3, cache-from-bar 2
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerCoin(), coins + 500);
  EXPECT_EQ(Data().PlayerMagnetPowerup(), magnets + 3);
  EXPECT_EQ(Data().PlayerCacheFromBarPowerup(), bars + 2);
  ASSERT_NE(Active<foundation::ClaimRewardPopup>(), nullptr);
}

TEST_F(ShopTest, TheAnalyticsNameTheLevelTheBucketTheEventsAndNeverTheToken) {
  OpenShop();
  live_ops::LiveOpsSubContainer& liveOps = *MainContainer::LiveOpsSubContainer();
  liveOps.Init();
  struct Case {
    int level;
    int events;
    const char* levelName;
    const char* bucket;
  };
  const Case cases[] = {{0, 0, "Pur_Lvl0001_coin_pack_1_Pack_Mykt", "_success_Pack_Mykt_1"},
                        {50, 2, "Pur_Lvl0051_coin_pack_1_Pack_Mykt", "_success_Pack_Mykt_2"}};
  struct DuelConfig : live_ops::BaseLiveOpsEventConfig {};
  struct RaceConfig : live_ops::BaseLiveOpsEventConfig {};
  engine::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ClosePopups();
    reports.clear();
    Data().SetPlayerScore(c.level);
    if (c.events == 2) {
      for (auto [type, id] : {std::pair{std::type_index(typeid(DuelConfig)), "duel"},
                              std::pair{std::type_index(typeid(RaceConfig)), "race"}}) {
        auto model = std::make_shared<live_ops::EventActivationModel>();
        model->hasActivated = true;
        model->config = std::make_shared<live_ops::BaseLiveOpsEventConfig>();
        model->config->trackerEventId = id;
        liveOps.EventModelCollection.Add(type, model);
      }
    }
    Buy("coin_pack_1");
    h.RunFor(1);
    EXPECT_EQ(Count(c.levelName), 2);
    EXPECT_EQ(Count(c.bucket), 2);
    EXPECT_EQ(Count("Paid_LO_"), 3 * c.events);
    EXPECT_EQ(Count("Pur_Packcoin_pack_1_Mykt_EVE_"), 3 * c.events);
    EXPECT_EQ(Count("GA revenue coin_pack_1 25 USD"), 1);
    EXPECT_EQ(Count("Metrix revenue coin_pack_1 25 Tooman"), 1);
  }
  // The store's token reached the server (the validator) and nothing else: the event server gets its
  // digest, and neither a log line nor another report carries it.
  ASSERT_FALSE(requests.empty());
  const std::string& token = requests.back().PurchaseToken;
  EXPECT_EQ(Count("EventServer data PurchaseSuccess " + PendingPurchases::Digest(token)), 1);
  for (const auto& r : reports) EXPECT_EQ(r.find(token), std::string::npos) << r;
  for (const auto& request : requests)
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.text.find(request.PurchaseToken), std::string::npos) << line.text;
}

TEST_F(ShopTest, AStoreFailureTellsThePlayerAndChangesNothing) {
  OpenShop();
  const int coins = Data().PlayerCoin();
  store.purchaseOutcomes = {Outcome::Fail};
  Buy("coin_pack_1");
  h.RunFor(0.5);
  EXPECT_EQ(Data().PlayerCoin(), coins);
  EXPECT_NE(ActiveText().find("خرید شما از فروشگاه با شکست مواجه شد!"), std::string::npos);
  EXPECT_TRUE(PendingPurchases::Load().empty());
  EXPECT_EQ(Count("Purchase_Failed_coin_pack_1"), 3);
}

engine::Task<bool> Reachable(float) {
  co_return true;
}
engine::Task<std::optional<foundation::ServerTimeResponse>> ServerTime(int64_t ticks) {
  co_return foundation::ServerTimeResponse{ticks};
}

TEST_F(ShopTest, FreeCoinsFollowTheServersDayNotItsTimer) {
  // 2026-12-27 23:59:58.5 UTC on the server, the coins of that day claimed already.
  constexpr int64_t kServerNow = 639340127985000000;
  foundation::ServerTimeSource::Set({Reachable, [] { return ServerTime(kServerNow); }});
  foundation::PrefManager::SaveLong("FreeCoin_", 20261227);
  // The clock driver of the boot scene, which moves both clocks on by whole seconds.
  engine::DontDestroyOnLoad(engine::GameObject::Create("Clock"));
  h.Find("Clock")->AddComponent<foundation::TimeTrackingController>();
  OpenShop();
  auto* freeCoins = FindInScene<home::DailyFreeCoinHandler>();
  if (!freeCoins) {
    // Hidden while the game server (here refusing) is unreachable; it still keeps the day.
    engine::Scene* scene = h.world().scenes().GetActiveScene();
    for (const auto& root : scene->rootObjects())
      if ((freeCoins = root->GetComponentInChildren<home::DailyFreeCoinHandler>(true))) break;
  }
  ASSERT_NE(freeCoins, nullptr);
  ASSERT_TRUE(StepUntil([&] { return freeCoins->claimImage->color.r < 0.6f; })) << "the claimed look";
  EXPECT_FALSE(Tab(MenuType::Shop)->notifCanvasGroup->alpha > 0.5f);
  const int coins = Data().PlayerCoin();

  // 23:59:59.5: the timer has run out and the button looks ready, but it is still the claimed day.
  h.RunFor(1.0);
  ASSERT_TRUE(StepUntil([&] { return freeCoins->timerText->text == "دریافت"; }))
      << freeCoins->timerText->text << " timer=" << MainContainer::TimerManager()->HasOnlineTimer("DailyCoin")
      << " online=" << MainContainer::TimeManager()->onlineInitialized();
  freeCoins->claimButton->onClick.Invoke();
  h.RunFor(0.5);
  EXPECT_EQ(Data().PlayerCoin(), coins);
  // 00:00:00.5 the next day.
  h.RunFor(1.0);
  freeCoins->claimButton->onClick.Invoke();
  freeCoins->claimButton->onClick.Invoke();  // a double tap claims once
  h.RunFor(0.5);
  EXPECT_EQ(Data().PlayerCoin(), coins + 100);
  EXPECT_EQ(foundation::PrefManager::LoadLong("FreeCoin_", 0), 20261228);
  EXPECT_LT(freeCoins->claimImage->color.r, 0.6f) << "claimed again";
}

TEST_F(ShopTest, TwoShopCoinRewardsInOnePopupBothCreditAndTheFirstFliesCoins) {
  OpenShop();
  home::InShopPlayerDataUpdater* counter = MainMenuContainer::InShopPlayerDataUpdater().Get();
  ASSERT_NE(counter, nullptr);
  const int coins = Data().PlayerCoin();
  auto* popup = MainContainer::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>("ClaimReward");
  popup->ClaimReward({{foundation::RewardType::coin, 20, {}}, {foundation::RewardType::coin, 3, {}}},
                     foundation::RewardContext::Shop);
  EXPECT_EQ(Data().PlayerCoin(), coins + 23) << "credited by the claim";
  EXPECT_TRUE(counter->busy());
  h.RunFor(1.1);
  const size_t flying = counter->coinIcon.Get()->gameObject().children().size();
  EXPECT_EQ(flying, 5u) << "20 coins fly in as five";
  h.RunFor(2);
  EXPECT_FALSE(counter->busy());
  EXPECT_EQ(counter->coinText->text,
            foundation::LocalizationUtils::ToPersianNumbers(std::to_string(coins + 23)));
}

}  // namespace
}  // namespace home_test
