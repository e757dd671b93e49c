/*
 * Keeps the list of purchase buttons and the current wrapper in function-local statics, created on
 * first use and shared by the whole program. PaymentWrapper sets its own handle when it awakes and
 * clears it when destroyed.
 */
#include "home/payment/payment_container.h"

#include <algorithm>

#include "home/payment/purchase_button.h"
#include "platform/engine/log.h"

namespace payment {

PaymentContainer::Registry& PaymentContainer::Buttons() {
  static Registry buttons;
  return buttons;
}

void PaymentContainer::RegisterPurchaseButton(const std::string& sku, PurchaseButton* purchaseButton) {
  if (sku.empty()) {
    engine::Debug::LogWarning("Product registration failed: SKU is empty.");
    return;
  }
  Registry& buttons = Buttons();
  auto it = std::find_if(buttons.begin(), buttons.end(), [&](const auto& e) { return e.first == sku; });
  if (it == buttons.end()) {
    buttons.emplace_back(sku, purchaseButton);
    return;
  }
  engine::Debug::LogWarning("Product with SKU '" + sku + "' is already registered. Overwriting it.");
  // Replaced in place, so the SKU keeps its position in the registration order.
  it->second = purchaseButton;
}

PurchaseButton* PaymentContainer::GetPurchaseButton(const std::string& sku) {
  // A registered SKU whose button was destroyed also gives null, so callers must check the result.
  for (const auto& [key, button] : Buttons())
    if (key == sku) return button.Get();
  return nullptr;
}

const PaymentContainer::Registry& PaymentContainer::AllPurchaseButtons() {
  return Buttons();
}

engine::Ref<PaymentWrapper>& PaymentContainer::PaymentWrapper() {
  static engine::Ref<payment::PaymentWrapper> wrapper;
  return wrapper;
}

void PaymentContainer::ResetForTests() {
  Buttons().clear();
  PaymentWrapper() = {};
}

}  // namespace payment
