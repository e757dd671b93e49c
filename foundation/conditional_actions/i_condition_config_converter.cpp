/*
 * Converts condition lists between JSON and records. Read registers the classes first, so it works
 * even before any ConditionalActionManager exists, and lets ReadPolymorphic build each record from
 * its "type" and "data".
 */
#include "foundation/conditional_actions/i_condition_config_converter.h"

#include "foundation/conditional_actions/condition_class_registry.h"
#include "platform/engine/polymorphic_json.h"

namespace foundation {

std::vector<std::shared_ptr<IConditionConfig>> IConditionConfigConverter::Read(const nlohmann::json& json) {
  ConditionClassRegistry::RegisterGameClasses();
  if (!json.is_array())
    throw nlohmann::json::type_error::create(302, "a condition list must be a JSON array", &json);
  std::vector<std::shared_ptr<IConditionConfig>> conditions;
  for (const auto& element : json) {
    // A record without data is no record: it would otherwise hold with every field at its default.
    if (element.is_object() && element.contains("type")) {
      // This test runs before the type is resolved, so a missing or null "data" drops known and
      // unknown types alike.
      auto data = element.find("data");
      if (data == element.end() || data->is_null()) continue;
    }
    // Null means the type is not registered; the element is left out and the order of the others
    // is kept.
    if (auto condition = engine::ReadPolymorphic<IConditionConfig>(element))
      conditions.push_back(std::move(condition));
  }
  return conditions;
}

nlohmann::ordered_json IConditionConfigConverter::Write(
    const std::vector<std::shared_ptr<IConditionConfig>>& conditions) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& condition : conditions) {
    if (!condition) continue;
    // An ordered object keeps "type" ahead of "data" in the output.
    nlohmann::ordered_json element = nlohmann::ordered_json::object();
    element["type"] = condition->ConditionClassName();
    element["data"] = condition->ToJson();
    out.push_back(std::move(element));
  }
  return out;
}

}  // namespace foundation
