#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/payment/i_payment_kit.h"
#include "home/payment/payment_kit_config.h"
#include "platform/engine/game_object.h"
#include "platform/services/billing/store_billing.h"

namespace payment {

// The kit of the store the game ships in, over the platform's store billing. A purchase is not
// consumed when the store reports it: the game consumes it once its grant is stored (Consume), so a
// purchase the game has not granted stays with the store and is offered again (GetOwnedPurchases).
class MyketPayment : public engine::Component, public IPaymentKit {
 public:
  // Overrides the asset's market key for this run (a store build's setting); empty keeps the asset's.
  static void SetMarketKeyOverride(std::string key);

  void Initialize() override;
  void Purchase(const Product& product, PurchaseCallbacks onPurchaseSuccess,
                PurchaseCallbacks onPurchaseFailed) override;
  bool IsPurchasing() const override { return _purchasing.has_value(); }
  void GetOwnedPurchases(std::function<void(std::vector<PurchaseModel>)> done) override;
  void Consume(const std::string& purchaseToken, std::function<void(bool consumed)> done) override;

  const std::vector<std::string>& AllSku() const { return _allSku; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnSkuDetailsReceived(const std::vector<platform::SkuDetails>& details);
  void OnSkuDetailsFailed(const std::string& error);
  void OnPurchaseSucceeded(const platform::StorePurchase& purchase);
  void OnPurchaseFailed(const std::string& sku);
  // The product of `sku` as the purchase began with it, else as its button holds it now, its price a
  // plain number (0 with a logged error when it cannot be read).
  Product PurchasedProduct(const std::string& sku) const;

  std::vector<std::string> _allSku;
  std::shared_ptr<PaymentKitConfig> _payKitConfig;
  PurchaseCallbacks _onPurchaseSuccess;
  PurchaseCallbacks _onPurchaseFailed;
  std::optional<Product> _purchasing;
  int _subscription = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace payment
