// The payment package over the scriptable store: price texts, the button registry, and what the
// wrapper and the store kit report for each purchase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/payment/myket_payment.h"
#include "home/payment/payment_container.h"
#include "home/payment/payment_wrapper.h"
#include "home/payment/price_convertor.h"
#include "home/payment/purchase_button.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/harness.h"
#include "platform/services/billing/fake_store_billing.h"

namespace {

using payment::PaymentContainer;
using payment::PriceConvertor;
using payment::Product;
using payment::PurchaseButton;
using payment::PurchaseModel;

// The display text holds the groups of three digits in reverse order: 25000 is grouped as 25,000
// and written "000,25". Reading back reverses the groups again and drops the separators, so
// "000,250,1" gives 1250000.
TEST(PriceConvertorTest, StorePricesBecomeDisplayTextsThatReadBackToTheAmount) {
  struct Case {
    const char* store;
    const char* display;
    const char* amount;
  };
  // The cases vary the digits, the separator and the words around the number. ۱۰۰۰ comes without a
  // separator and is still grouped, while 900 is too short to need one.
  const Case cases[] = {
      {"۲۵٬۰۰۰ تومان", "000,25", "25000"},
      {"900", "900", "900"},
      {"۱,۲۵۰,۰۰۰ ریال", "000,250,1", "1250000"},
      {"قیمت: ۱۰۰۰ تومان", "000,1", "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    const std::string display = PriceConvertor::ExtractPriceFromPersianMarkets(c.store, 1);
    EXPECT_EQ(display, c.display);
    EXPECT_EQ(PriceConvertor::ReadBackPrice(display), c.amount);
  }
  // A designer's plain number reads back the same.
  EXPECT_EQ(PriceConvertor::ReadBackPrice("25000"), "25000");
}

TEST(PriceConvertorTest, TextsWithoutANumberAreRefused) {
  // Only Persian digits are turned into ASCII ones; Arabic-Indic digits stay and cannot be parsed.
  for (const char* text : {"تومان", "", "٢٥٠٠٠ تومان"}) {
    SCOPED_TRACE(text);
    // Extraction throws where reading back returns an empty optional, so callers handle the two
    // kinds of refusal differently.
    EXPECT_THROW(PriceConvertor::ExtractPriceFromPersianMarkets(text, 1), payment::PriceFormatError);
  }
  // A number followed by a letter is refused whole: "12a" does not read as 12.
  for (const char* text : {"", "رایگان", "12a"}) EXPECT_EQ(PriceConvertor::ReadBackPrice(text), std::nullopt);
}

// The button registry and the shared store are global to the process, so they are reset around
// each test. Buttons made before StartWrapper get the store's prices; later ones keep their own.
class PaymentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaymentContainer::ResetForTests();
    // The pointer refers to a member of this fixture, so TearDown has to clear it before the
    // member is destroyed.
    platform::StoreBilling::SetShared(&store);
    // In each record the second text is the price and the last one the SKU, which is matched
    // against the id of a button's product.
    store.catalogue = {{"1k", "۲۵٬۰۰۰ تومان", "inapp", "", "coins_1k"},
                       {"bundle", "۹۰۰ تومان", "inapp", "", "bundle"}};
  }
  void TearDown() override {
    platform::StoreBilling::SetShared(nullptr);
    PaymentContainer::ResetForTests();
  }
  // Makes a button whose label starts with the price given by the designer.
  PurchaseButton* MakeButton(Product product) {
    auto* go = engine::GameObject::Create("Button-" + product.id);
    // The object stays inactive until label and product are set. Activating it is what registers
    // the button, and it would otherwise do so with an empty SKU.
    go->SetActive(false);
    auto* button = go->AddComponent<PurchaseButton>();
    auto* label = engine::GameObject::Create("Price", go)->AddComponent<engine::Text>();
    label->text = product.price;
    button->priceText = label;
    button->product = std::move(product);
    go->SetActive(true);
    return button;
  }
  // The step runs the wrapper's start, which asks the store about the buttons registered so far.
  // The callbacks are in place before it, so no report is missed.
  payment::PaymentWrapper* StartWrapper() {
    auto* wrapper = engine::GameObject::Create("PaymentWrapper")->AddComponent<payment::PaymentWrapper>();
    wrapper->RegisterOnPurchaseSuccess([this](const PurchaseModel& m) { successes.push_back(m); });
    wrapper->RegisterOnPurchaseFailed([this](const PurchaseModel& m) { failures.push_back(m); });
    h.Step();
    return wrapper;
  }
  // The default price is in display form and reads back as 20000, which differs from the store's
  // 25000, so a test can tell which one was used.
  static Product Coins(std::string price = "000,20", int coins = 1000) {
    return {"coins_1k", true, {{"coin", coins}}, payment::ProductType::Pack, std::move(price)};
  }

  engine::testkit::Harness h;
  platform::FakeStoreBilling store;
  std::vector<PurchaseModel> successes;
  std::vector<PurchaseModel> failures;
};

TEST_F(PaymentTest, TheRegistryKeepsTheLatestButtonOfASkuAndRefusesAnEmptyOne) {
  engine::LogCapture log;
  PurchaseButton* first = MakeButton(Coins());
  PurchaseButton* second = MakeButton(Coins());
  EXPECT_EQ(PaymentContainer::GetPurchaseButton("coins_1k"), second);
  EXPECT_TRUE(log.Contains("Product with SKU 'coins_1k' is already registered. Overwriting it."));
  EXPECT_NE(first, second);

  MakeButton({"", true, {}, payment::ProductType::Pack, "10"});
  EXPECT_TRUE(log.Contains("Product registration failed: SKU is empty."));
  // Two buttons with the same SKU share one entry, and the button without a SKU added none.
  ASSERT_EQ(PaymentContainer::AllPurchaseButtons().size(), 1u);

  // Held by handle: a destroyed button reads as absent, not as a dangling one.
  engine::Destroy(&second->gameObject());
  // Destruction takes effect during the step, so the registry is asked after it.
  h.Step();
  EXPECT_EQ(PaymentContainer::GetPurchaseButton("coins_1k"), nullptr);
}

TEST_F(PaymentTest, TheStoresPricesReachTheButtonsRegisteredBeforeTheWrapperStarted) {
  PurchaseButton* early = MakeButton(Coins());
  StartWrapper();
  // A single query carries the SKUs known at the start; the catalogue's bundle has no button yet
  // and is not in it.
  ASSERT_EQ(store.detailQueries.size(), 1u);
  EXPECT_EQ(store.detailQueries[0], std::vector<std::string>{"coins_1k"});
  // The product keeps the reversed display form, which is read back at purchase time, while the
  // label gets the store's text unchanged.
  EXPECT_EQ(early->product.price, "000,25");
  EXPECT_EQ(early->priceText->text, "۲۵٬۰۰۰ تومان") << "this engine lays the label out right to left itself";

  // A button made afterwards is not asked for: it keeps its designer price, and a purchase through it
  // reports that amount.
  PurchaseButton* late = MakeButton({"bundle", true, {}, payment::ProductType::Bndl, "000,35"});
  EXPECT_EQ(late->priceText->text, "000,35");
  late->PurchaseProduct();
  ASSERT_EQ(successes.size(), 1u);
  // The designer's "000,35" reads back as 35000; the store's ۹۰۰ for this SKU was never applied.
  EXPECT_EQ(successes[0].PurchasedProduct.price, "35000");
}

TEST_F(PaymentTest, AStorePriceThatIsNotANumberSkipsOnlyItsOwnRecord) {
  // The unreadable record comes first, so giving up at it would leave the coins button without its
  // price.
  store.catalogue = {{"", "رایگان", "inapp", "", "bundle"}, {"", "۲۵٬۰۰۰ تومان", "inapp", "", "coins_1k"}};
  PurchaseButton* bundle = MakeButton({"bundle", true, {}, payment::ProductType::Bndl, "500"});
  PurchaseButton* coins = MakeButton(Coins());
  engine::LogCapture log;
  StartWrapper();
  EXPECT_EQ(bundle->priceText->text, "500");
  EXPECT_EQ(coins->priceText->text, "۲۵٬۰۰۰ تومان");
  EXPECT_TRUE(log.Contains("Invalid price format."));
}

TEST_F(PaymentTest, ASuccessCarriesTheTokenAndTheWholeProductAndLeavesThePurchaseUnconsumed) {
  PurchaseButton* button = MakeButton(Coins());
  StartWrapper();
  button->PurchaseProduct();
  ASSERT_EQ(successes.size(), 1u);
  const PurchaseModel& model = successes[0];
  // A purchase that is not consumed stays in the store's owned list, and the token reported must
  // be the one kept there.
  EXPECT_EQ(model.PurchaseToken, store.owned.at(0).purchaseToken);
  EXPECT_EQ(model.PurchasedProduct.id, "coins_1k");
  EXPECT_EQ(model.PurchasedProduct.price, "25000");
  ASSERT_EQ(model.PurchasedProduct.payouts.size(), 1u);
  EXPECT_EQ(model.PurchasedProduct.payouts[0].quantity, 1000);
  // The game consumes it once the grant is stored, never the kit.
  EXPECT_EQ(store.consumeCalls, 0);
  EXPECT_EQ(store.owned.size(), 1u);
}

// Without payouts in the failure report, a listener cannot grant anything from it by mistake.
TEST_F(PaymentTest, AFailureCarriesNoTokenAndOnlyTheProductsId) {
  PurchaseButton* button = MakeButton(Coins());
  StartWrapper();
  // Scripts how the store ends the next purchase.
  store.purchaseOutcomes = {platform::FakeStoreBilling::Outcome::Fail};
  button->PurchaseProduct();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].PurchaseToken, std::nullopt);
  EXPECT_EQ(failures[0].PurchasedProduct.id, "coins_1k");
  EXPECT_TRUE(failures[0].PurchasedProduct.payouts.empty());
  EXPECT_TRUE(successes.empty());
}

TEST_F(PaymentTest, PayoutsAndPriceComeFromTheProductThePurchaseBeganWith) {
  PurchaseButton* button = MakeButton(Coins("000,20", 1000));
  StartWrapper();
  // A pending purchase stays open after the press, which leaves room to change the registry before
  // the payment arrives.
  store.purchaseOutcomes = {platform::FakeStoreBilling::Outcome::Pending};
  const Product begun = button->product;
  button->PurchaseProduct();
  // Meanwhile a popup registers another button for the SKU, with other payouts and price.
  MakeButton(Coins("5", 1));
  // By now the SKU leads to the second button, with 1 coin at price 5. The report must still carry
  // 1000 coins and 25000.
  store.EmitPaid("coins_1k");
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0].PurchasedProduct.payouts[0].quantity, 1000);
  EXPECT_EQ(successes[0].PurchasedProduct.price, "25000") << "the store's price, given to the first button";
  // This copy was taken before the press, so it shows that the store's price was already in the
  // product when the purchase began.
  EXPECT_EQ(begun.price, "000,25");
}

// The SKU is not in the catalogue, so the text "free" is never replaced and cannot be read back as
// a number. The player has paid, so the success must still arrive.
TEST_F(PaymentTest, AnUnreadablePriceCountsAsZeroWithAnErrorAndStillReportsTheSuccess) {
  PurchaseButton* button = MakeButton({"odd", true, {{"coin", 5}}, payment::ProductType::Pack, "free"});
  StartWrapper();
  // Capture begins after the start, so the one error counted comes from the purchase.
  engine::LogCapture log;
  button->PurchaseProduct();
  ASSERT_EQ(successes.size(), 1u);
  EXPECT_EQ(successes[0].PurchasedProduct.price, "0");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Covers two separate guards, a purchase still open and a registered gate. A press stopped by the
// open purchase is not announced as an attempt either.
TEST_F(PaymentTest, ASecondPressWhileTheStoreIsOpenOrAGateHoldsStartsNothing) {
  PurchaseButton* button = MakeButton(Coins());
  payment::PaymentWrapper* wrapper = StartWrapper();
  int attempts = 0;
  wrapper->RegisterOnPurchaseAttempt([&](const Product&) { ++attempts; });
  store.purchaseOutcomes = {platform::FakeStoreBilling::Outcome::Pending};
  button->PurchaseProduct();
  button->PurchaseProduct();
  EXPECT_EQ(store.purchasedSkus.size(), 1u);
  EXPECT_EQ(attempts, 1);
  // Ends the open purchase; otherwise it would block the next press and the gate would not be what
  // is tested.
  store.RaisePurchaseFailed("coins_1k");

  bool settling = true;
  // A gate that returns false holds purchases back. It is asked again at each press, so changing
  // the variable is enough to open it.
  const int gate = wrapper->RegisterPurchaseGate([&] { return !settling; });
  button->PurchaseProduct();
  EXPECT_EQ(store.purchasedSkus.size(), 1u);
  settling = false;
  button->PurchaseProduct();
  EXPECT_EQ(store.purchasedSkus.size(), 2u);
  // The gate refers to a local variable, so it must not stay registered after the test returns.
  wrapper->RemovePurchaseGate(gate);
}

TEST_F(PaymentTest, RemovingOnesOwnCallbackLeavesTheOthers) {
  PurchaseButton* button = MakeButton(Coins());
  payment::PaymentWrapper* wrapper = StartWrapper();
  int mine = 0;
  // Registered after the fixture's own success callback, so removing it by id must leave that one
  // to receive the report.
  const int id = wrapper->RegisterOnPurchaseSuccess([&](const PurchaseModel&) { ++mine; });
  wrapper->RemoveOnPurchaseSuccess(id);
  button->PurchaseProduct();
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(successes.size(), 1u);
}

}  // namespace
