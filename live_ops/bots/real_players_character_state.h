#pragma once
#include <array>

#include "foundation/utils/enum_utils.h"

namespace live_ops {

// The persona a bot stands for; each has its own names and pictures.
enum class RealPlayersCharacterState {
  boy = 0,
  girl = 1,
  youngMan = 2,
  youngWoman = 3,
  adultMan = 4,
  adultWoman = 5,
};

}  // namespace live_ops

template <>
struct foundation::EnumTraits<live_ops::RealPlayersCharacterState> {
  using E = live_ops::RealPlayersCharacterState;
  static constexpr std::array entries{
      EnumEntry<E>{E::boy, "boy"},           EnumEntry<E>{E::girl, "girl"},
      EnumEntry<E>{E::youngMan, "youngMan"}, EnumEntry<E>{E::youngWoman, "youngWoman"},
      EnumEntry<E>{E::adultMan, "adultMan"}, EnumEntry<E>{E::adultWoman, "adultWoman"},
  };
};
