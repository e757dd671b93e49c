#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/conditional_actions/i_condition_checker.h"
#include "foundation/utils/native_lang_conversions.h"

namespace foundation {

// One condition of an ActionConditionConfig: plain designer data that names the checker able to
// evaluate it. Records travel as JSON under their full class name, so each one also reads and writes
// its own fields.
class IConditionConfig {
 public:
  virtual ~IConditionConfig() = default;
  virtual ClassHandle<IConditionChecker> ConditionCheckerType() const = 0;

  // The full class name the JSON form carries as "type".
  virtual std::string ConditionClassName() const = 0;
  virtual void FromJson(const nlohmann::json& json) = 0;
  virtual nlohmann::ordered_json ToJson() const = 0;
};

// The boilerplate of a record: `Self` declares kClassName, kCheckerClassName and its KASHI_JSON_RECORD.
template <class Self>
class ConditionConfigBase : public IConditionConfig {
 public:
  ClassHandle<IConditionChecker> ConditionCheckerType() const override {
    return ClassHandle<IConditionChecker>{Self::kCheckerClassName};
  }
  std::string ConditionClassName() const override { return Self::kClassName; }
  void FromJson(const nlohmann::json& json) override { json.get_to(static_cast<Self&>(*this)); }
  nlohmann::ordered_json ToJson() const override { return static_cast<const Self&>(*this); }
};

}  // namespace foundation
