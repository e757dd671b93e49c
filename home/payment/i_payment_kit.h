#pragma once
#include <functional>
#include <vector>

#include "home/payment/product.h"
#include "platform/engine/ui/unity_event.h"

namespace payment {

using PurchaseCallbacks = engine::UnityEvent<const PurchaseModel&>;

// One store's kit.
class IPaymentKit {
 public:
  virtual ~IPaymentKit() = default;
  virtual void Initialize() = 0;
  virtual void Purchase(const Product& product, PurchaseCallbacks onPurchaseSuccess,
                        PurchaseCallbacks onPurchaseFailed) = 0;
  // A purchase is open at the store (asked for, not yet answered).
  virtual bool IsPurchasing() const = 0;
  // The paid purchases the store still holds, each with the product registered for its SKU.
  virtual void GetOwnedPurchases(std::function<void(std::vector<PurchaseModel>)> done) = 0;
  // Lets the store forget a purchase whose grant is stored; `done(true)` once it has.
  virtual void Consume(const std::string& purchaseToken, std::function<void(bool consumed)> done) = 0;
};

}  // namespace payment
