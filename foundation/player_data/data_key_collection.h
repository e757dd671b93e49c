#pragma once
#include <map>
#include <stdexcept>
#include <string>

#include "foundation/utils/enum_utils.h"

namespace foundation {

// The JSON form of a dictionary from an enumerator to a preference key: an object keyed by the
// enumerators' names, e.g. {"coin": "PlayerCoin"}. An unknown name is a designer's typo and fails the
// load rather than silently losing a key.
template <class Json, class E>
void DataKeyCollectionToJson(Json& json, const std::map<E, std::string>& collection) {
  json = Json::object();
  for (const auto& [type, key] : collection) json[std::string(EnumUtils<E>::NameOf(type))] = key;
}

template <class Json, class E>
void DataKeyCollectionFromJson(const Json& json, std::map<E, std::string>& collection) {
  collection.clear();
  if (json.is_null()) return;
  if (!json.is_object()) throw std::invalid_argument("a key collection must be a JSON object");
  for (auto it = json.begin(); it != json.end(); ++it) {
    auto type = EnumUtils<E>::Parse(it.key());
    if (!type) throw std::invalid_argument("unknown entry \"" + it.key() + "\" in a key collection");
    collection[*type] = it.value().template get<std::string>();
  }
}

}  // namespace foundation

// The JSON form of a key repository whose one member is its collection.
#define KASHI_DATA_KEY_REPO_JSON(Repo, member)                         \
  template <class Json>                                                \
  void to_json(Json& json, const Repo& repo) {                         \
    json = Json::object();                                             \
    ::foundation::DataKeyCollectionToJson(json[#member], repo.member); \
  }                                                                    \
  template <class Json>                                                \
  void from_json(const Json& json, Repo& repo) {                       \
    if (auto it = json.find(#member); it != json.end())                \
      ::foundation::DataKeyCollectionFromJson(*it, repo.member);       \
  }
