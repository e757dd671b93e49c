#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace home {

// The free daily coins (config asset "FreeCoinConfig").
struct FreeCoinConfig {
  static constexpr const char* Key = "FreeCoinConfig";
  std::string saveKey = "FreeCoin_";
  int reewardCoins = 100;
};

inline void from_json(const nlohmann::json& j, FreeCoinConfig& c) {
  c.saveKey = j.value("saveKey", c.saveKey);
  c.reewardCoins = j.value("reewardCoins", c.reewardCoins);
}

// The day's offer panels (config asset "DailyOfferConfig"): weekday (Sunday 0 to Saturday 6) → the
// template keys of its panels, as an "items" list of "Key" and "Value".
struct DailyOfferConfig {
  static constexpr const char* Key = "DailyOfferConfig";
  std::map<int, std::vector<std::string>> DailyOffers;
};

inline void from_json(const nlohmann::json& j, DailyOfferConfig& c) {
  for (const nlohmann::json& item : j.at("DailyOffers").at("items"))
    c.DailyOffers[item.at("Key").get<int>()] = item.at("Value").get<std::vector<std::string>>();
}

}  // namespace home
