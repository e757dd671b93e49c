#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// The classes that data may name. Configuration and stored keys carry full class names; only what is
// registered here can ever be created from them, and only as the base the caller asks for.
class ClassRegistry {
 public:
  template <class Base, class T>
  static void Register(std::string fullName) {
    static_assert(std::is_base_of_v<Base, T>);
    auto& e = Entries();
    for (auto& x : e)
      if (x.name == fullName && x.base == std::type_index(typeid(Base))) return;
    e.push_back({std::move(fullName), std::type_index(typeid(Base)), std::type_index(typeid(T)),
                 [] { return static_cast<void*>(static_cast<Base*>(new T())); }});
  }

  // A new instance of the class registered under `fullName` as a `Base`, or null.
  template <class Base>
  static std::unique_ptr<Base> Create(std::string_view fullName) {
    for (auto& x : Entries())
      if (x.name == fullName && x.base == std::type_index(typeid(Base)))
        return std::unique_ptr<Base>(static_cast<Base*>(x.make()));
    return nullptr;
  }

  // Names of the registered implementations of `Base`, in registration order.
  template <class Base>
  static std::vector<std::string> NamesOf() {
    std::vector<std::string> out;
    for (auto& x : Entries())
      if (x.base == std::type_index(typeid(Base))) out.push_back(x.name);
    return out;
  }

  // The registered name of T as a `Base`, or "".
  template <class Base, class T>
  static std::string NameOf() {
    for (auto& x : Entries())
      if (x.base == std::type_index(typeid(Base)) && x.type == std::type_index(typeid(T))) return x.name;
    return "";
  }

  static bool Has(std::string_view fullName) {
    for (auto& x : Entries())
      if (x.name == fullName) return true;
    return false;
  }

 private:
  struct Entry {
    std::string name;
    std::type_index base;
    std::type_index type;
    std::function<void*()> make;
  };
  static std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
  }
};

}  // namespace engine
