#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/class_registry.h"

namespace foundation {

// A class that data can name, as one implementation of `Base`: what a class name from configuration
// or a preference key resolves to. Only classes listed in engine::ClassRegistry ever resolve.
template <class Base>
struct ClassHandle {
  std::string registeredName;
  std::unique_ptr<Base> CreateInstance() const { return engine::ClassRegistry::Create<Base>(registeredName); }
  bool operator==(const ClassHandle&) const = default;
};

// Class names as data carries them: the full name (namespace, dot, class; nested classes after a '+'),
// then ", " and the identity of the code module. Classes are registered under their full name; a name
// of our own module may also come without the module part.
class NativeLangConversions {
 public:
  static constexpr std::string_view GameModuleName = "Kashi";
  static constexpr std::string_view GameModuleIdentity =
      "Kashi, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  template <class Base>
  static std::string ConvertTypeToString(const ClassHandle<Base>& type) {
    return QualifiedName(type.registeredName);
  }
  template <class Base, class T>
  static std::string ConvertTypeToString() {
    std::string name = engine::ClassRegistry::NameOf<Base, T>();
    return name.empty() ? name : QualifiedName(name);
  }

  // Null for a name no registered implementation of `Base` bears, or one naming another module.
  template <class Base>
  static std::optional<ClassHandle<Base>> ConvertStringToType(std::string_view name) {
    auto names = engine::ClassRegistry::NamesOf<Base>();
    for (const auto& registered : names)
      if (registered == name) return ClassHandle<Base>{registered};
    auto fullName = FullNameOfOurs(name);
    if (!fullName) return std::nullopt;
    for (const auto& registered : names)
      if (FullNameOfOurs(registered) == fullName) return ClassHandle<Base>{registered};
    return std::nullopt;
  }

  // Every registered implementation of `Base`, in registration order (our stand-in for definition order).
  template <class Base>
  static std::vector<ClassHandle<Base>> GetImplementingClasses() {
    std::vector<ClassHandle<Base>> out;
    for (auto& name : engine::ClassRegistry::NamesOf<Base>()) out.push_back({std::move(name)});
    return out;
  }
  template <class Base>
  static std::optional<ClassHandle<Base>> GetImplementingClass() {
    auto all = GetImplementingClasses<Base>();
    if (all.empty()) return std::nullopt;
    return all.front();
  }

 private:
  static std::string QualifiedName(const std::string& registeredName);
  // The full name when `name` is bare or names our module; nothing when it names another module.
  static std::optional<std::string> FullNameOfOurs(std::string_view name);
};

}  // namespace foundation
