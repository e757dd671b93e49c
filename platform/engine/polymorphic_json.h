#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/class_registry.h"
#include "platform/engine/log.h"

namespace engine {

// Reads an interface-typed field whose JSON names its class. Two forms are accepted:
//
//   {"type": "Game.Effects.Puff, Game", "data": {"scale": 2}}   the class's members under "data"
//   {"$type": "Game.Effects.Puff, Game", "scale": 2}            the members beside the name
//
// The name is looked up in ClassRegistry under `Base`, so only a class registered as a `Base` can
// come out of data. The new object then reads its own members through the base's virtual
// FromJson(const nlohmann::json&): the base declares it (a no-op default suits classes without data)
// and each implementation overrides it for its fields. With "data" left out the object reads {}.
//
// JSON null gives null. A name that nothing registered gives null and a warning: data may name a class
// this build does not have, and that must not stop the rest of the record from loading. A value of
// the wrong shape (not an object, no string name) throws nlohmann's type_error like any other field
// that does not fit.
template <class Base>
requires requires(Base& b, const nlohmann::json& j) {
  b.FromJson(j);
}
std::unique_ptr<Base> ReadPolymorphic(const nlohmann::json& j) {
  if (j.is_null()) return nullptr;
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a typed field must be an object", &j);
  const bool membersInline = j.contains("$type");
  const char* nameKey = membersInline ? "$type" : "type";
  auto name = j.find(nameKey);
  if (name == j.end() || !name->is_string())
    throw nlohmann::json::type_error::create(302, "a typed field needs a string \"type\" or \"$type\"", &j);
  const std::string& className = name->template get_ref<const std::string&>();
  std::unique_ptr<Base> object = ClassRegistry::Create<Base>(className);
  if (!object) {
    Debug::LogWarning("no class registered under \"" + className + "\" for this field; it is left empty");
    return nullptr;
  }
  if (membersInline) {
    nlohmann::json data = j;
    data.erase("$type");
    object->FromJson(data);
  } else {
    auto data = j.find("data");
    object->FromJson(data == j.end() ? nlohmann::json::object() : *data);
  }
  return object;
}

}  // namespace engine
