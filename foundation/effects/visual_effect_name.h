/*
 * Numbers the effects and the ways to make one, and ties each effect to the text that EnumUtils
 * uses for it.
 */
#pragma once
#include <array>

#include "foundation/utils/enum_utils.h"

namespace foundation {

// The configuration may refer to an effect by its number, so renumbering one changes which effect
// existing data means.
enum class VisualEffectName {
  Explode = 0,
  Hit = 1,
  Fire = 2,
  Construct = 3,
  Destruct = 4,
  MagicPoof = 5,
  WaterBlast = 6,
  PartyConfetti = 7,
};

// How an effect is made: an animated object, or a particle system.
enum class VisualEffectType { AnimationEffect = 0, ParticleEffect = 1 };

}  // namespace foundation

template <>
struct foundation::EnumTraits<foundation::VisualEffectName> {
  using E = VisualEffectName;
  // A new effect needs an entry here as well as its enumerator.
  static constexpr std::array entries{
      EnumEntry<E>{E::Explode, "Explode"},     EnumEntry<E>{E::Hit, "Hit"},
      EnumEntry<E>{E::Fire, "Fire"},           EnumEntry<E>{E::Construct, "Construct"},
      EnumEntry<E>{E::Destruct, "Destruct"},   EnumEntry<E>{E::MagicPoof, "MagicPoof"},
      EnumEntry<E>{E::WaterBlast, "WaterBlast"}, EnumEntry<E>{E::PartyConfetti, "PartyConfetti"},
  };
};
