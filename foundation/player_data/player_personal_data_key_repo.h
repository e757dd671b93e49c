/*
 * Does for personal values what the inventory key repo does for inventory: an enum of kinds, their
 * text names, and a map from kind to preference key that is read from JSON.
 */
#pragma once
#include <array>
#include <map>
#include <string>

#include "foundation/player_data/data_key_collection.h"
#include "foundation/utils/enum_utils.h"

namespace foundation {
enum class PlayerPersonalDataType {
  name = 0,
  score = 1,
  uniqueId = 2,
  // This name and AvatarFrame start with a capital, unlike the other kinds, and the text table
  // below keeps the same capitals.
  AvatarKey = 3,
  AvatarFrame = 4,
  phoneNumber = 5
};
}  // namespace foundation

template <>
struct foundation::EnumTraits<foundation::PlayerPersonalDataType> {
  using E = PlayerPersonalDataType;
  // Renaming an enumerator does not change its text here; the two are separate, and text written
  // elsewhere depends on this one.
  static constexpr std::array entries{EnumEntry<E>{E::name, "name"},
                                      EnumEntry<E>{E::score, "score"},
                                      EnumEntry<E>{E::uniqueId, "uniqueId"},
                                      EnumEntry<E>{E::AvatarKey, "AvatarKey"},
                                      EnumEntry<E>{E::AvatarFrame, "AvatarFrame"},
                                      EnumEntry<E>{E::phoneNumber, "phoneNumber"}};
};

namespace foundation {

// Which preference key holds each personal value (configuration asset "PlayerPersonalDataKeyRepo").
struct PlayerPersonalDataKeyRepo {
  // A kind the configuration leaves out has no entry, so a reader must allow for a failed lookup.
  std::map<PlayerPersonalDataType, std::string> PlayerPersonalDataKeyCollection;
};
KASHI_DATA_KEY_REPO_JSON(PlayerPersonalDataKeyRepo, PlayerPersonalDataKeyCollection)

}  // namespace foundation
