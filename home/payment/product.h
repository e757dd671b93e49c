#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace payment {

// One thing the game grants for a product: `subtype` names the kind (the game reads it), `quantity`
// how many.
struct Payout {
  std::string subtype;
  int quantity = 0;
};

// Its member names appear in analytics event names as spelled.
enum class ProductType : int { Pack = 0, Bndl = 1, Offer = 2 };
const char* ProductTypeName(ProductType type);

// A product as the designers set it on its purchase button.
struct Product {
  std::string id;  // the store SKU
  bool isConsumable = true;
  std::vector<Payout> payouts;
  ProductType productType = ProductType::Pack;
  // The designer's price until the store answers, then the store's in display form (PriceConvertor).
  std::string price;
};

// A purchase the store reported. On success the product is the one the purchase began with, its price
// a plain number of ASCII digits; on failure the token is absent and the product holds only its id.
struct PurchaseModel {
  std::optional<std::string> PurchaseToken;
  Product PurchasedProduct;
};

void to_json(nlohmann::json& j, const Payout& p);
void from_json(const nlohmann::json& j, Payout& p);
void to_json(nlohmann::json& j, const Product& p);
void from_json(const nlohmann::json& j, Product& p);
// The token is never written: what leaves the device as JSON (analytics) must not carry it.
void to_json(nlohmann::json& j, const PurchaseModel& m);

}  // namespace payment
