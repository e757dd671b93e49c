#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <vector>

#include "foundation/conditional_actions/i_condition_config.h"
#include "foundation/conditional_actions/i_condition_config_converter.h"

namespace foundation {

// The base of every configuration that starts something only under designer-set conditions.
struct ActionConditionConfig {
  virtual ~ActionConditionConfig() = default;

  // Checked in order; the records are immutable data, so copies of a configuration share them.
  std::vector<std::shared_ptr<IConditionConfig>> Conditions;
  // Not authored: the asset is shared by everyone who loads it, so each user sets its own action
  // right before asking the manager.
  std::function<void()> ResultAct;
};

// Only "Conditions" is data; ResultAct is neither read nor written.
template <class BasicJsonType>
void to_json(BasicJsonType& json, const ActionConditionConfig& config) {
  json = BasicJsonType::object();
  json["Conditions"] = IConditionConfigConverter::Write(config.Conditions);
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, ActionConditionConfig& config) {
  auto it = json.find("Conditions");
  if (it == json.end() || it->is_null()) {
    config.Conditions.clear();
    return;
  }
  if constexpr (std::is_same_v<BasicJsonType, nlohmann::json>)
    config.Conditions = IConditionConfigConverter::Read(*it);
  else
    config.Conditions = IConditionConfigConverter::Read(nlohmann::json::parse(it->dump()));
}

}  // namespace foundation
