#pragma once
#include <string>

#include "home/payment/product.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace payment {

// A button that buys its product through the scene's wrapper; registered by SKU when created.
class PurchaseButton : public engine::Button {
 public:
  Product product;
  engine::Ref<engine::Text> priceText;

  const Product& GetProduct() const { return product; }
  void UpdatePrice(const std::string& price);
  void PurchaseProduct();

 protected:
  void Awake() override;
};

}  // namespace payment
