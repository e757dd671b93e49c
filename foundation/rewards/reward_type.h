/*
 * Defines the kinds of reward, tells timed ones from counted ones, and gives each a text name. A
 * new kind needs an entry in the name table here, a case in RewardUpdaterFactory::GetUpdater and
 * an icon key, or claiming it fails; RewardDisplayGrid also checks the numeric range 0 to 8.
 */
#pragma once
#include <array>

#include "foundation/utils/enum_utils.h"

namespace foundation {

// UnlimitedHeart and UnlimitedPlusOne are timed (a duration); the others are counted (a value).
enum class RewardType : int {
  coin = 0,
  CacheFromBarPowerup = 1,
  CacheFromGamePowerup = 2,
  MagnetPowerup = 3,
  ShufflePowerup = 4,
  PlusOnePowerup = 5,
  UnlimitedHeart = 6,
  ALLPopUp = 7,
  UnlimitedPlusOne = 8
};

// Decides whether a reward's `duration` or its `value` counts, so a new timed kind must be added
// here too.
constexpr bool IsTimedReward(RewardType type) {
  return type == RewardType::UnlimitedHeart || type == RewardType::UnlimitedPlusOne;
}

}  // namespace foundation

template <>
struct foundation::EnumTraits<foundation::RewardType> {
  using E = RewardType;
  // These names are the keys used in the icon configuration, such as "coin", so renaming one means
  // changing that asset as well.
  static constexpr std::array entries{EnumEntry<E>{E::coin, "coin"},
                                      EnumEntry<E>{E::CacheFromBarPowerup, "CacheFromBarPowerup"},
                                      EnumEntry<E>{E::CacheFromGamePowerup, "CacheFromGamePowerup"},
                                      EnumEntry<E>{E::MagnetPowerup, "MagnetPowerup"},
                                      EnumEntry<E>{E::ShufflePowerup, "ShufflePowerup"},
                                      EnumEntry<E>{E::PlusOnePowerup, "PlusOnePowerup"},
                                      EnumEntry<E>{E::UnlimitedHeart, "UnlimitedHeart"},
                                      EnumEntry<E>{E::ALLPopUp, "ALLPopUp"},
                                      EnumEntry<E>{E::UnlimitedPlusOne, "UnlimitedPlusOne"}};
};
