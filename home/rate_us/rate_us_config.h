#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/conditional_actions/action_condition_config.h"
#include "foundation/conditional_actions/i_condition_config_converter.h"
#include "foundation/utils/json_serialization_utility.h"

namespace home {

// When the rate-us prompt is offered (`Conditions`: while none of its BoolPrefConditionConfig keys is
// stored, and the other conditions hold), when its popup opens by itself (`PeriodicCondition`), the
// store page opened when the store's own comment page cannot be, and the shortcut's picture
// (configuration asset "RateUsConfig").
struct RateUsConfig : foundation::ActionConditionConfig {
  static constexpr const char* Key = "RateUsConfig";

  std::shared_ptr<foundation::IConditionConfig> PeriodicCondition;
  std::string cafeRateUsLink;  // not read
  std::string myketRateUsLink;
  std::string RateUsLogoKey;
};

// PeriodicCondition has the form of one element of a condition list: {"type": ..., "data": {...}}.
inline void from_json(const nlohmann::json& json, RateUsConfig& config) {
  from_json(json, static_cast<foundation::ActionConditionConfig&>(config));
  config.PeriodicCondition.reset();
  if (auto it = json.find("PeriodicCondition"); it != json.end() && !it->is_null()) {
    auto read = foundation::IConditionConfigConverter::Read(nlohmann::json::array({*it}));
    if (!read.empty()) config.PeriodicCondition = read.front();
  }
  foundation::JsonSerializationUtility::ReadMember(json, "cafeRateUsLink", config.cafeRateUsLink);
  foundation::JsonSerializationUtility::ReadMember(json, "myketRateUsLink", config.myketRateUsLink);
  foundation::JsonSerializationUtility::ReadMember(json, "RateUsLogoKey", config.RateUsLogoKey);
}

}  // namespace home
