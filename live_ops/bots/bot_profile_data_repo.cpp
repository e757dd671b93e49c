/*
 * Loads the three identity collections from JSON through one helper that converts category names
 * to enum values. Each collection is checked as soon as it is read, so a failure in a later one
 * leaves the earlier ones already replaced in the target.
 */
#include "live_ops/bots/bot_profile_data_repo.h"

#include <stdexcept>

namespace live_ops {
namespace {

using foundation::EnumUtils;
using State = RealPlayersCharacterState;

void CollectionFromJson(const nlohmann::json& json, const char* name,
                        BotProfileDataRepo::Collection& collection) {
  collection.clear();
  const auto member = json.find(name);
  if (member == json.end() || !member->is_object())
    throw std::invalid_argument(std::string(name) + " must be an object keyed by category");
  // Unknown names are refused here rather than skipped, so a misspelt category is reported under
  // its own spelling.
  for (auto it = member->begin(); it != member->end(); ++it) {
    const auto state = EnumUtils<State>::Parse(it.key());
    if (!state)
      throw std::invalid_argument(std::string(name) + " has an unknown category \"" + it.key() + "\"");
    it.value().get_to(collection[*state]);
  }
  // The second pass goes over the enum, not the JSON, because a category absent from the data
  // would never turn up in the loop above.
  for (State state : EnumUtils<State>::Values()) {
    const auto entries = collection.find(state);
    if (entries == collection.end() || entries->second.empty())
      throw std::invalid_argument(std::string(name) + " has no entries for the category \"" +
                                  std::string(EnumUtils<State>::NameOf(state)) + "\"");
  }
}

}  // namespace

void from_json(const nlohmann::json& json, BotProfileDataRepo& repo) {
  if (!json.is_object()) throw std::invalid_argument("BotProfileDataRepo must be a JSON object");
  CollectionFromJson(json, "CharacterNameCollection", repo.CharacterNameCollection);
  CollectionFromJson(json, "CharacterAvatarKeyCollection", repo.CharacterAvatarKeyCollection);
  CollectionFromJson(json, "CharacterAvatarFrameKeyCollection", repo.CharacterAvatarFrameKeyCollection);
}

}  // namespace live_ops
