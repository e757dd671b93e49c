/*
 * Names the kinds of inventory value and holds the table that leads from each kind to its
 * preference key. The enum fixes a number for each kind, the traits give it a text name, and the
 * repo struct is the record read from JSON. A kind has to appear in both the enum and the traits
 * to be complete.
 */
#pragma once
#include <array>
#include <map>
#include <string>

#include "foundation/player_data/data_key_collection.h"
#include "foundation/utils/enum_utils.h"

namespace foundation {
// The numbers are written out so that moving a line or inserting one does not shift the values of
// the others.
enum class PlayerInventoryDataType {
  coin = 0,
  star = 1,
  cacheFromBarPowerup = 2,
  cacheFromGamePowerup = 3,
  magnetPowerup = 4,
  shufflePowerup = 5,
  lastTilePlusPowerup = 6,
  heart = 7,
  unlimitedHeart = 8,
  unlimitedPlusOne = 9,
  yaldaCurrency = 10,
  yaldaLevel = 11
};
}  // namespace foundation

// A specialization must be declared before the first use that would instantiate it, so this one
// stands ahead of the repo and its JSON macro.
template <>
struct foundation::EnumTraits<foundation::PlayerInventoryDataType> {
  using E = PlayerInventoryDataType;
  // Each text repeats its enumerator's spelling. The array's length is deduced from the entries,
  // so this declaration does not itself notice an enumerator that has none.
  static constexpr std::array entries{EnumEntry<E>{E::coin, "coin"},
                                      EnumEntry<E>{E::star, "star"},
                                      EnumEntry<E>{E::cacheFromBarPowerup, "cacheFromBarPowerup"},
                                      EnumEntry<E>{E::cacheFromGamePowerup, "cacheFromGamePowerup"},
                                      EnumEntry<E>{E::magnetPowerup, "magnetPowerup"},
                                      EnumEntry<E>{E::shufflePowerup, "shufflePowerup"},
                                      EnumEntry<E>{E::lastTilePlusPowerup, "lastTilePlusPowerup"},
                                      EnumEntry<E>{E::heart, "heart"},
                                      EnumEntry<E>{E::unlimitedHeart, "unlimitedHeart"},
                                      EnumEntry<E>{E::unlimitedPlusOne, "unlimitedPlusOne"},
                                      EnumEntry<E>{E::yaldaCurrency, "yaldaCurrency"},
                                      EnumEntry<E>{E::yaldaLevel, "yaldaLevel"}};
};

namespace foundation {

// Which preference key holds each inventory value (configuration asset "PlayerInventoryDataKeyRepo").
struct PlayerInventoryDataKeyRepo {
  // Holds at most one key per kind. Look kinds up with find or at: operator[] would insert an
  // empty key for a kind that has no entry.
  std::map<PlayerInventoryDataType, std::string> PlayerInventoryDataKeyCollection;
};
KASHI_DATA_KEY_REPO_JSON(PlayerInventoryDataKeyRepo, PlayerInventoryDataKeyCollection)

}  // namespace foundation
