#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "foundation/sound/sound_type.h"
#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// The clip and loudness of one sound.
struct SoundData {
  std::string soundKey;  // audio clip asset key
  float volume = 1;
};
KASHI_JSON_RECORD(SoundData, soundKey, volume)

// Configuration asset "SoundManagementConfig": which clip each SoundType plays, and a master factor.
// In JSON the collection is keyed by the types' names ("TileClick"), or by their numbers as text.
struct SoundManagementConfig {
  float baseVolume = 1;
  std::map<SoundType, SoundData> SoundCollection;
};

template <class Json>
void to_json(Json& json, const SoundManagementConfig& config) {
  Json collection = Json::object();
  for (const auto& [type, data] : config.SoundCollection)
    collection[std::string(EnumUtils<SoundType>::NameOf(type))] = data;
  json = Json{{"baseVolume", config.baseVolume}, {"SoundCollection", collection}};
}

template <class Json>
void from_json(const Json& json, SoundManagementConfig& config) {
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for SoundManagementConfig");
  JsonSerializationUtility::ReadMember(json, "baseVolume", config.baseVolume);
  config.SoundCollection.clear();
  auto it = json.find("SoundCollection");
  if (it == json.end() || it->is_null()) return;
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    std::optional<SoundType> type = EnumUtils<SoundType>::Parse(entry.key());
    if (!type) {
      for (SoundType t : EnumUtils<SoundType>::Values())
        if (std::to_string(static_cast<int>(t)) == entry.key()) type = t;
    }
    // A typo would silently leave a sound mute; refuse the asset instead.
    if (!type) throw std::invalid_argument("unknown sound type \"" + entry.key() + "\" in SoundManagementConfig");
    config.SoundCollection[*type] = entry.value().template get<SoundData>();
  }
}

}  // namespace foundation
