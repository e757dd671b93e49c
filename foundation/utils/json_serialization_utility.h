#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/utils/ordered_dictionary.h"
#include "platform/engine/json_number.h"

namespace foundation {

// The game's one JSON entry point. Records are written compactly with their members in declaration
// order; dictionaries on their own are stored as {"items":[{"Key":k,"Value":v},...]} in their
// enumeration order, which is the form the preference registry and the cloud copy use.
class JsonSerializationUtility {
 public:
  template <class TKey, class TValue>
  struct DictionaryWrapper {
    std::vector<std::pair<TKey, TValue>> items;
  };

  template <class T>
  static std::string Serialize(const T& record) {
    return nlohmann::ordered_json(record).dump();
  }

  // An empty text or the text null reads as no record. Malformed JSON throws nlohmann's parse error.
  template <class T>
  static std::optional<T> Deserialize(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    auto json = nlohmann::ordered_json::parse(text);
    if (json.is_null()) return std::nullopt;
    return json.template get<T>();
  }

  // Any sequence of key-value pairs: an OrderedDictionary, a map, a vector of pairs.
  template <class Dictionary>
  static std::string SerializeDictionary(const Dictionary& dictionary) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& [key, value] : dictionary) {
      nlohmann::ordered_json item = nlohmann::ordered_json::object();
      item["Key"] = key;
      item["Value"] = value;
      items.push_back(std::move(item));
    }
    nlohmann::ordered_json wrapper = nlohmann::ordered_json::object();
    wrapper["items"] = std::move(items);
    return wrapper.dump();
  }

  // An empty text or null gives an empty dictionary. A key given twice throws std::invalid_argument
  // (from OrderedDictionary::Add), as does "items" set to null.
  template <class TKey, class TValue>
  static OrderedDictionary<TKey, TValue> DeserializeDictionary(std::string_view text) {
    OrderedDictionary<TKey, TValue> result;
    if (IsBlank(text)) return result;
    auto json = nlohmann::ordered_json::parse(text);
    if (json.is_null()) return result;
    auto items = json.find("items");
    if (items == json.end()) return result;
    if (items->is_null()) throw std::invalid_argument("Value cannot be null. (Parameter 'items')");
    for (const auto& item : *items) {
      TKey key{};
      TValue value{};
      if (auto k = item.find("Key"); k != item.end() && !k->is_null()) key = k->template get<TKey>();
      if (auto v = item.find("Value"); v != item.end() && !v->is_null()) value = v->template get<TValue>();
      result.Add(key, std::move(value));
    }
    return result;
  }

  // A dictionary-typed field of a record, kept as its pairs in stored order and written as the
  // dictionaries are, {"items":[{"Key":k,"Value":v},...]}.
  template <class Json, class TKey, class TValue>
  static Json ItemsToJson(const std::vector<std::pair<TKey, TValue>>& pairs) {
    Json items = Json::array();
    for (const auto& [key, value] : pairs) {
      Json entry = Json::object();
      entry["Key"] = key;
      entry["Value"] = value;
      items.push_back(std::move(entry));
    }
    Json wrapper = Json::object();
    wrapper["items"] = std::move(items);
    return wrapper;
  }
  // Reads such a field: absent or null (or its "items" so) leaves the pairs as they are; an entry
  // that is not an object, or "items" that is not a list, throws std::invalid_argument.
  template <class Json, class TKey, class TValue>
  static void ReadItems(const Json& json, const char* name, std::vector<std::pair<TKey, TValue>>& pairs) {
    auto field = json.find(name);
    if (field == json.end() || field->is_null()) return;
    auto items = field->find("items");
    if (items == field->end() || items->is_null()) return;
    if (!items->is_array()) throw std::invalid_argument(std::string(name) + ".items must be a list");
    pairs.clear();
    for (const auto& entry : *items) {
      if (!entry.is_object())
        throw std::invalid_argument(std::string(name) + ".items holds an entry that is no object");
      std::pair<TKey, TValue> item;
      ReadMember(entry, "Key", item.first);
      ReadMember(entry, "Value", item.second);
      pairs.push_back(std::move(item));
    }
  }

  // Reads one member of a record: absent or null members leave the field at its default, and members
  // the record does not know are never looked at.
  template <class Json, class T>
  static void ReadMember(const Json& json, const char* name, T& field) {
    auto it = json.find(name);
    if (it != json.end() && !it->is_null()) engine::GetNumberChecked(*it, name, field);
  }

 private:
  static bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
  }
};

}  // namespace foundation

// Declares the JSON form of a record: its listed members under their own names, in the listed order.
// Reading leaves members that are absent (or null) at their defaults and skips unknown ones. Use at
// namespace scope, in the record's namespace.
#define KASHI_JSON_MEMBER_TO(member) nlohmann_json_j[#member] = nlohmann_json_t.member;
#define KASHI_JSON_MEMBER_FROM(member) \
  ::foundation::JsonSerializationUtility::ReadMember(nlohmann_json_j, #member, nlohmann_json_t.member);
#define KASHI_JSON_RECORD(Type, ...)                                                                        \
  template <class BasicJsonType>                                                                            \
  void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                               \
    nlohmann_json_j = BasicJsonType::object();                                                              \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KASHI_JSON_MEMBER_TO, __VA_ARGS__))                            \
  }                                                                                                         \
  template <class BasicJsonType>                                                                            \
  void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                             \
    if (!nlohmann_json_j.is_object()) throw std::invalid_argument("a JSON object was expected for " #Type); \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KASHI_JSON_MEMBER_FROM, __VA_ARGS__))                          \
  }
