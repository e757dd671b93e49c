/*
 * Connects a purchase button to the payment wrapper. On waking the button registers under its
 * product's id; a press then looks up the scene's wrapper and hands it the whole product.
 */
#include "home/payment/purchase_button.h"

#include "home/payment/payment_container.h"
#include "home/payment/payment_wrapper.h"
#include "home/payment/price_convertor.h"
#include "platform/engine/log.h"

namespace payment {

void PurchaseButton::Awake() {
  engine::Button::Awake();
  // The id is read here, so it must be set before the button wakes.
  PaymentContainer::RegisterPurchaseButton(product.id, this);
  onClick.AddListener([this] { PurchaseProduct(); });
}

void PurchaseButton::UpdatePrice(const std::string& price) {
  engine::Debug::Log("UpdatePrice called");
  if (engine::Text* text = priceText.Get()) text->text = PriceConvertor::LabelText(price);
}

void PurchaseButton::PurchaseProduct() {
  PaymentWrapper* wrapper = PaymentContainer::PaymentWrapper().Get();
  if (!wrapper) {
    engine::Debug::LogWarning("A purchase button was pressed with no payment wrapper in the scene");
    return;
  }
  wrapper->PurchaseProduct(product);
}

}  // namespace payment
