#pragma once
#include "home/payment/i_payment_kit.h"
#include "platform/engine/game_object.h"

namespace payment {

// The second store's kit, not built yet: nothing happens and nothing reports back.
class CafeBazaarPayment : public engine::Component, public IPaymentKit {
 public:
  void Initialize() override {}
  void Purchase(const Product&, PurchaseCallbacks, PurchaseCallbacks) override {}
  bool IsPurchasing() const override { return false; }
  void GetOwnedPurchases(std::function<void(std::vector<PurchaseModel>)>) override {}
  void Consume(const std::string&, std::function<void(bool)>) override {}
};

}  // namespace payment
