#pragma once
#include <array>

#include "foundation/utils/enum_utils.h"

namespace core_game {

// ShufflePowerup is counted and can be rewarded, but the core game has no button or effect for it.
enum class PowerupType {
  CacheFromBarPowerup = 0,
  CacheFromGamePowerup = 1,
  MagnetPowerup = 2,
  ShufflePowerup = 3,
  PlusOnePowerup = 4,
};

}  // namespace core_game

template <>
struct foundation::EnumTraits<core_game::PowerupType> {
  using E = core_game::PowerupType;
  static constexpr std::array entries{EnumEntry<E>{E::CacheFromBarPowerup, "CacheFromBarPowerup"},
                                      EnumEntry<E>{E::CacheFromGamePowerup, "CacheFromGamePowerup"},
                                      EnumEntry<E>{E::MagnetPowerup, "MagnetPowerup"},
                                      EnumEntry<E>{E::ShufflePowerup, "ShufflePowerup"},
                                      EnumEntry<E>{E::PlusOnePowerup, "PlusOnePowerup"}};
};
