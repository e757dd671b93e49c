/*
 * Connects the game's purchase calls to the platform's store billing and turns the store's answers
 * into purchase models. Enabling the component subscribes to the store and starts it; Initialize
 * then asks for the prices of the registered SKUs, and the answers update the buttons. A purchase
 * keeps its product and callbacks in members until the store answers, so there is room for one at
 * a time; PaymentWrapper checks IsPurchasing before starting another.
 */
#include "home/payment/myket_payment.h"

#include "home/payment/payment_container.h"
#include "home/payment/price_convertor.h"
#include "home/payment/purchase_button.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace payment {
namespace {

std::string& MarketKeyOverride() {
  static std::string key;
  return key;
}

platform::StoreBilling& Store() {
  return platform::StoreBilling::Shared();
}

}  // namespace

// Takes effect at the next OnEnable, which is where the key is read, so it has to be set before
// the kit is enabled.
void MyketPayment::SetMarketKeyOverride(std::string key) {
  MarketKeyOverride() = std::move(key);
}

void MyketPayment::Awake() {
  try {
    _payKitConfig = engine::World::Current().assets().Load<PaymentKitConfig>(PaymentKitConfig::Key);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("MyketPayKit: no kit configuration: ") + e.what());
    // OnEnable reads the configuration without a null check, so a failed load leaves a default one
    // in place.
    _payKitConfig = std::make_shared<PaymentKitConfig>();
  }
}

void MyketPayment::OnDestroy() {
  _payKitConfig.reset();
}

void MyketPayment::OnEnable() {
  engine::Debug::Log("MyketPayKit enabled");
  // The weak pointer expires with the component that owns the flag, so a late store answer is
  // dropped before it can touch a destroyed object.
  std::weak_ptr<bool> alive = _alive;
  auto guard = [alive, this](auto f) {
    return [alive, this, f](const auto& arg) {
      if (!alive.expired()) (this->*f)(arg);
    };
  };
  // Subscribing comes before the store is initialized, so no answer to the initialization is
  // missed.
  _subscription =
      Store().Subscribe({guard(&MyketPayment::OnSkuDetailsReceived), guard(&MyketPayment::OnSkuDetailsFailed),
                         guard(&MyketPayment::OnPurchaseSucceeded), guard(&MyketPayment::OnPurchaseFailed)});
  const std::string& key = MarketKeyOverride().empty() ? _payKitConfig->MarketKey() : MarketKeyOverride();
  Store().Initialize(key);
  engine::Debug::Log("MyketPayKit initialized in onEnable");
}

void MyketPayment::OnDisable() {
  Store().Unsubscribe(_subscription);
  _subscription = 0;
}

void MyketPayment::Initialize() {
  // Only SKUs registered by now are asked for; a button that registers later is not in this query.
  for (const auto& [sku, button] : PaymentContainer::AllPurchaseButtons()) _allSku.push_back(sku);
  engine::Debug::Log("MyketPayKit initialized");
  Store().QuerySkuDetails(_allSku);
  engine::Debug::Log("QuerySkuDetails initialized");
}

void MyketPayment::OnSkuDetailsReceived(const std::vector<platform::SkuDetails>& details) {
  engine::Debug::Log("OnSkuDetailsReceived");
  engine::Debug::Log(std::to_string(details.size()) + " : ***");
  for (const platform::SkuDetails& record : details) {
    std::string price;
    try {
      // A divisor of 1 leaves the amount as the store gave it.
      price = PriceConvertor::ExtractPriceFromPersianMarkets(record.price, 1);
    } catch (const PriceFormatError& e) {
      // One unreadable record keeps its designer price; the others still get the store's.
      engine::Debug::LogError("The store's price of '" + record.productId + "' is not a number: " + e.what());
      continue;
    }
    engine::Debug::Log(price + " : converted ***");
    engine::Debug::Log(record.productId + " : product id");
    if (PurchaseButton* button = PaymentContainer::GetPurchaseButton(record.productId)) {
      // The stored price has its comma groups in reverse order, the form that PurchasedProduct
      // reads back later.
      button->product.price = price;
      button->UpdatePrice(price);
    }
  }
}

void MyketPayment::OnSkuDetailsFailed(const std::string&) {
  engine::Debug::Log("OnSkuDetailsFailed ");
}

void MyketPayment::Purchase(const Product& product, PurchaseCallbacks onPurchaseSuccess,
                            PurchaseCallbacks onPurchaseFailed) {
  // Everything is stored before the store is called, so that even an immediate answer finds its
  // callbacks and product.
  _onPurchaseSuccess = std::move(onPurchaseSuccess);
  _onPurchaseFailed = std::move(onPurchaseFailed);
  _purchasing = product;
  Store().Purchase(product.id);
}

Product MyketPayment::PurchasedProduct(const std::string& sku) const {
  Product product;
  // The product kept from the start of the purchase wins, so a price that changed on the button
  // meanwhile does not alter this purchase.
  if (_purchasing && _purchasing->id == sku)
    product = *_purchasing;
  else if (PurchaseButton* button = PaymentContainer::GetPurchaseButton(sku))
    product = button->product;
  // Set in every case, so a SKU with neither an open purchase nor a live button still yields a
  // product with its id.
  product.id = sku;
  // For example, a stored "000,250,1" becomes "1250000".
  if (std::optional<std::string> amount = PriceConvertor::ReadBackPrice(product.price)) {
    product.price = *amount;
  } else {
    engine::Debug::LogError("The price of '" + sku + "' cannot be read; its revenue counts as 0");
    product.price = std::to_string(0);
  }
  return product;
}

void MyketPayment::OnPurchaseSucceeded(const platform::StorePurchase& purchase) {
  // The model is built before the reset, because PurchasedProduct reads the open purchase.
  PurchaseModel model{purchase.purchaseToken, PurchasedProduct(purchase.productId)};
  // Cleared before the callbacks run, so a handler sees no open purchase and can start the next
  // one.
  _purchasing.reset();
  // Runs on a copy, since a handler that starts a purchase replaces the member while the list is
  // being invoked.
  PurchaseCallbacks callbacks = _onPurchaseSuccess;
  callbacks.Invoke(model);
  engine::Debug::Log("MyketPayKit successfully purchased");
}

void MyketPayment::OnPurchaseFailed(const std::string& sku) {
  // A failed purchase carries just its SKU; handlers should not expect the product's price here.
  PurchaseModel model;
  model.PurchasedProduct.id = sku;
  _purchasing.reset();
  PurchaseCallbacks callbacks = _onPurchaseFailed;
  callbacks.Invoke(model);
  engine::Debug::Log("MyketPayKit failed to purchase");
}

void MyketPayment::GetOwnedPurchases(std::function<void(std::vector<PurchaseModel>)> done) {
  std::weak_ptr<bool> alive = _alive;
  Store().QueryPurchases([this, alive, done = std::move(done)](std::vector<platform::StorePurchase> owned) {
    // If the kit is gone by now, `done` is never called.
    if (alive.expired()) return;
    std::vector<PurchaseModel> models;
    for (const auto& p : owned) models.push_back({p.purchaseToken, PurchasedProduct(p.productId)});
    if (done) done(std::move(models));
  });
}

void MyketPayment::Consume(const std::string& purchaseToken, std::function<void(bool)> done) {
  Store().ConsumePurchase(purchaseToken, std::move(done));
}

}  // namespace payment
