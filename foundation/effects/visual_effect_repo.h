/*
 * Holds the table from effect name to the type and template key that VisualEffectManager plays,
 * with its JSON reading and writing. Reading accepts names or numbers as keys, while writing
 * produces names only.
 */
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/effects/visual_effect_name.h"
#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

struct VisualEffectData {
  VisualEffectType type = VisualEffectType::AnimationEffect;
  std::string key;  // the effect's object template
};

template <class Json>
void to_json(Json& json, const VisualEffectData& data) {
  json = Json{{"type", static_cast<int>(data.type)}, {"key", data.key}};
}
template <class Json>
void from_json(const Json& json, VisualEffectData& data) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for VisualEffectData");
  // Seeded with the current type and read as a plain number. The cast below checks no range: a 7
  // passes here and is refused only when VisualEffectPlayer::Play finds no case for it.
  int type = static_cast<int>(data.type);
  JsonSerializationUtility::ReadMember(json, "type", type);
  data.type = static_cast<VisualEffectType>(type);
  JsonSerializationUtility::ReadMember(json, "key", data.key);
}

// Configuration asset "VisualEffectRepo": how each named effect is made. The dictionary is keyed by
// the names ("MagicPoof"), or by their numbers as text.
struct VisualEffectRepo {
  std::map<VisualEffectName, VisualEffectData> VisualEffectDataCollection;
};

template <class Json>
void to_json(Json& json, const VisualEffectRepo& repo) {
  // Starts as an object so that an empty repository is written as {} and not as null.
  Json collection = Json::object();
  for (const auto& [name, data] : repo.VisualEffectDataCollection)
    collection[std::string(EnumUtils<VisualEffectName>::NameOf(name))] = data;
  json = Json{{"VisualEffectDataCollection", collection}};
}

template <class Json>
void from_json(const Json& json, VisualEffectRepo& repo) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for VisualEffectRepo");
  repo.VisualEffectDataCollection.clear();
  auto it = json.find("VisualEffectDataCollection");
  // A missing or null collection gives an empty repository, in which Play finds no effect and
  // throws.
  if (it == json.end() || it->is_null()) return;
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    // The name is tried first, then the number as exact text: "5" gives MagicPoof, while "05"
    // matches no number and is refused.
    std::optional<VisualEffectName> name = EnumUtils<VisualEffectName>::Parse(entry.key());
    if (!name)
      for (VisualEffectName n : EnumUtils<VisualEffectName>::Values())
        if (std::to_string(static_cast<int>(n)) == entry.key()) name = n;
    if (!name) throw std::invalid_argument("unknown effect \"" + entry.key() + "\" in VisualEffectRepo");
    // If an effect appears both by name and by number, the entry read later replaces the earlier
    // one.
    repo.VisualEffectDataCollection[*name] = entry.value().template get<VisualEffectData>();
  }
}

}  // namespace foundation
