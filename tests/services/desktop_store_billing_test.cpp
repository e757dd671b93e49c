/*
 * Runs purchases through a desktop store whose payment step is a dialog in the harness's world and
 * whose purchases are kept in a file. The store answers through the callbacks registered by
 * Listen, which fill the fixture's lists, or through a callback passed with the call. Answers come
 * in later frames, so each test runs a few frames before it looks. A second store on the same file
 * plays the part of the next run of the game.
 */
#include "platform/services/billing/desktop_store_billing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/services/billing/desktop_store_dialog.h"

namespace {

using platform::DesktopStoreBilling;
using platform::DesktopStoreDialog;
using platform::StorePurchase;

class DesktopStoreBillingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time from sharing a file; tests within a run use
    // the same name, so it is removed before and after each one.
    _file = std::filesystem::temp_directory_path() / ("kashi-store-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(_file);
  }
  void TearDown() override { std::filesystem::remove(_file); }
  DesktopStoreDialog* Dialog() {
    // Null when no dialog is open.
    auto* go = h.Find("DesktopStore");
    return go ? go->GetComponent<DesktopStoreDialog>() : nullptr;
  }
  void Listen(DesktopStoreBilling& store) {
    // Price answers replace the earlier ones, while payments and failures add up, so repeated
    // failures can be counted.
    store.Subscribe({[this](const auto& d) { details = d; }, nullptr,
                     [this](const StorePurchase& p) { paid.push_back(p); },
                     [this](const std::string& sku) { failed.push_back(sku); }});
  }
  std::vector<StorePurchase> Owned(DesktopStoreBilling& store) {
    std::vector<StorePurchase> owned;
    bool answered = false;
    // The callback writes to locals of this method, so the answer has to come within the two
    // frames run below.
    store.QueryPurchases([&](std::vector<StorePurchase> list) {
      owned = std::move(list);
      answered = true;
    });
    h.Frames(2);
    // Without this check, a query that was never answered would look like an empty list of
    // purchases.
    EXPECT_TRUE(answered);
    return owned;
  }

  std::filesystem::path _file;
  engine::testkit::Harness h;
  std::vector<platform::SkuDetails> details;
  std::vector<StorePurchase> paid;
  std::vector<std::string> failed;
};

TEST_F(DesktopStoreBillingTest, TheCataloguesPricesAreWrittenAsTheStoreWritesThem) {
  DesktopStoreBilling store(_file);
  Listen(store);
  store.Initialize("key");
  store.QuerySkuDetails({"coin_pack_1", "nothing"});
  EXPECT_TRUE(details.empty()) << "answered later, not inside the call";
  h.Frames(2);
  // The unknown product is left out of the answer and causes no entry of its own.
  ASSERT_EQ(details.size(), 1u);
  // The amount is 25,000 in Persian digits with the Arabic thousands separator, followed by the
  // currency.
  EXPECT_EQ(details[0].price, "۲۵٬۰۰۰ تومان");
}

TEST_F(DesktopStoreBillingTest, PayingInTheDialogKeepsThePurchaseUntilItIsConsumedAcrossRuns) {
  std::string token;
  {
    DesktopStoreBilling store(_file);
    Listen(store);
    store.Initialize("key");
    store.Purchase("coin_pack_1");
    // The dialog opens inside the call to Purchase; only the results wait for a frame.
    ASSERT_NE(Dialog(), nullptr);
    // A second purchase while the dialog is open is refused; the open one goes on.
    store.Purchase("coin_pack_2");
    h.Frames(2);
    EXPECT_EQ(failed, std::vector<std::string>{"coin_pack_2"});
    engine::testkit::Tap(h, *Dialog()->payButton.Get());
    h.Frames(2);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].productId, "coin_pack_1");
    // The token identifies this purchase when it is consumed later, so it is copied for use after
    // the first store is gone.
    EXPECT_EQ(paid[0].purchaseToken.size(), 32u);
    token = paid[0].purchaseToken;
  }
  // The next run's store still holds it, until it is consumed.
  DesktopStoreBilling store(_file);
  // This store was neither initialized nor subscribed to; the purchase can only have come from the
  // file.
  ASSERT_EQ(Owned(store).size(), 1u);
  bool consumed = false;
  store.ConsumePurchase(token, [&](bool ok) { consumed = ok; });
  h.Frames(2);
  EXPECT_TRUE(consumed);
  EXPECT_TRUE(Owned(store).empty());
}

TEST_F(DesktopStoreBillingTest, CancellingOrTheBackKeyFailsThePurchaseAndKeepsNothing) {
  DesktopStoreBilling store(_file);
  Listen(store);
  store.Initialize("key");
  store.Purchase("coin_pack_1");
  engine::testkit::Tap(h, *Dialog()->cancelButton.Get());
  h.Frames(2);
  store.Purchase("coin_pack_1");
  h.Frames(1);
  engine::testkit::PressBack(h);
  h.Frames(2);
  // Each way out reports its own failure, so the same product is listed twice.
  EXPECT_EQ(failed, (std::vector<std::string>{"coin_pack_1", "coin_pack_1"}));
  EXPECT_TRUE(paid.empty());
  // The lists only show what was reported; asking the store confirms that neither attempt was
  // recorded as owned.
  EXPECT_TRUE(Owned(store).empty());
}

}  // namespace
