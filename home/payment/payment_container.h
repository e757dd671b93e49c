#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/object.h"

namespace payment {

class PaymentWrapper;
class PurchaseButton;

// The purchase buttons by SKU, for the whole run, and the scene's current wrapper. Buttons are held
// by handle: a destroyed one reads as absent until a new button of its SKU takes its place.
class PaymentContainer {
 public:
  using Registry = std::vector<std::pair<std::string, engine::Ref<PurchaseButton>>>;

  static void RegisterPurchaseButton(const std::string& sku, PurchaseButton* purchaseButton);
  static PurchaseButton* GetPurchaseButton(const std::string& sku);
  // In the order the SKUs were first registered.
  static const Registry& AllPurchaseButtons();
  static engine::Ref<payment::PaymentWrapper>& PaymentWrapper();

  static void ResetForTests();

 private:
  static Registry& Buttons();
};

}  // namespace payment
