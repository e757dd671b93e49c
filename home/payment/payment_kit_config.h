#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace payment {

// The store kit's settings (config asset "MyketPaymentKitConfig"). The market key is the store's
// public key for the app; the shipped asset holds a placeholder, and a build for the store sets the
// real one in the asset or through KASHI_MARKET_KEY. It is never logged.
struct PaymentKitConfig {
  static constexpr const char* Key = "MyketPaymentKitConfig";
  std::string marketKey;
  const std::string& MarketKey() const { return marketKey; }
};

inline void from_json(const nlohmann::json& j, PaymentKitConfig& c) {
  c.marketKey = j.value("marketKey", "");
}

}  // namespace payment
