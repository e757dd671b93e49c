/*
 * Turns products, payouts and purchase records into JSON and reads products back. Reading gives an
 * absent key a default, and a product's payouts are converted one by one through the Payout
 * functions. A purchase is only written here, with its token as null.
 */
#include "home/payment/product.h"

namespace payment {

const char* ProductTypeName(ProductType type) {
  switch (type) {
    case ProductType::Pack:
      return "Pack";
    case ProductType::Bndl:
      return "Bndl";
    case ProductType::Offer:
      return "Offer";
  }
  return "Pack";
}

void to_json(nlohmann::json& j, const Payout& p) {
  j = {{"subtype", p.subtype}, {"quantity", p.quantity}};
}

void from_json(const nlohmann::json& j, Payout& p) {
  p.subtype = j.value("subtype", "");
  p.quantity = j.value("quantity", 0);
}

void to_json(nlohmann::json& j, const Product& p) {
  j = {{"id", p.id},
       {"isConsumable", p.isConsumable},
       {"payouts", p.payouts},
       {"productType", static_cast<int>(p.productType)},
       {"price", p.price}};
}

void from_json(const nlohmann::json& j, Product& p) {
  p.id = j.value("id", "");
  p.isConsumable = j.value("isConsumable", true);
  p.payouts = j.value("payouts", std::vector<Payout>{});
  const int type = j.value("productType", 0);
  // Any number outside 0 to 2 becomes Pack, so 1 reads as Bndl but 7 as Pack.
  p.productType = type >= 0 && type <= 2 ? static_cast<ProductType>(type) : ProductType::Pack;
  p.price = j.value("price", "");
}

void to_json(nlohmann::json& j, const PurchaseModel& m) {
  j = {{"PurchaseToken", nullptr}, {"PurchasedProduct", m.PurchasedProduct}};
}

}  // namespace payment
