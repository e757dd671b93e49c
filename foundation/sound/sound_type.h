/*
 * Names the game's sounds and gives each a fixed number and a text form. The sound configuration
 * is keyed by them: its reader accepts the name or the number as text, and its writer emits the
 * name. The enum and the table below list the same entries, so a new sound has to be added to
 * both.
 */
#pragma once
#include <array>

#include "foundation/utils/enum_utils.h"

namespace foundation {

// The numbers are written out because a configuration may use them as keys: "12" resolves to
// CoreGameMainTheme. Renumbering would attach such an entry to another sound, so give a new sound
// an unused number.
enum class SoundType {
  TileClick = 0,
  TileBarCombo1 = 1,
  TileBarCombo2 = 2,
  TileBarCombo3 = 3,
  Butterfly_Note1 = 4,
  UseStars = 5,
  DialogueBubble = 6,
  DecorStarShow = 7,
  DecorNewRoom = 8,
  DecorGotStar = 9,
  DecorClick = 10,
  DecorSetColor = 11,
  CoreGameMainTheme = 12,
  MainManuMainTheme = 13,
  MainMenuBarButton = 14,
  CoinSfx = 15,
  ButtonClick = 16,
  LevelLose = 17,
  LevelStart = 18,
  LevelWin = 19,
  LevelClear = 20,
  ClaimReward = 21,
  EventButtonClick = 22,
  PowerUpUse = 23,
  LoseHeart = 24,
  JellyPopUpSound = 25,
};

}  // namespace foundation

// This specialization has to be visible before anything instantiates EnumUtils for SoundType.
template <>
struct foundation::EnumTraits<foundation::SoundType> {
  using E = SoundType;
  // These strings are what configuration keys match, so their exact spelling, "MainManuMainTheme"
  // included, is part of the asset format. Renaming one makes the reader throw on assets with the
  // old key.
  static constexpr std::array entries{
      EnumEntry<E>{E::TileClick, "TileClick"},
      EnumEntry<E>{E::TileBarCombo1, "TileBarCombo1"},
      EnumEntry<E>{E::TileBarCombo2, "TileBarCombo2"},
      EnumEntry<E>{E::TileBarCombo3, "TileBarCombo3"},
      EnumEntry<E>{E::Butterfly_Note1, "Butterfly_Note1"},
      EnumEntry<E>{E::UseStars, "UseStars"},
      EnumEntry<E>{E::DialogueBubble, "DialogueBubble"},
      EnumEntry<E>{E::DecorStarShow, "DecorStarShow"},
      EnumEntry<E>{E::DecorNewRoom, "DecorNewRoom"},
      EnumEntry<E>{E::DecorGotStar, "DecorGotStar"},
      EnumEntry<E>{E::DecorClick, "DecorClick"},
      EnumEntry<E>{E::DecorSetColor, "DecorSetColor"},
      EnumEntry<E>{E::CoreGameMainTheme, "CoreGameMainTheme"},
      EnumEntry<E>{E::MainManuMainTheme, "MainManuMainTheme"},
      EnumEntry<E>{E::MainMenuBarButton, "MainMenuBarButton"},
      EnumEntry<E>{E::CoinSfx, "CoinSfx"},
      EnumEntry<E>{E::ButtonClick, "ButtonClick"},
      EnumEntry<E>{E::LevelLose, "LevelLose"},
      EnumEntry<E>{E::LevelStart, "LevelStart"},
      EnumEntry<E>{E::LevelWin, "LevelWin"},
      EnumEntry<E>{E::LevelClear, "LevelClear"},
      EnumEntry<E>{E::ClaimReward, "ClaimReward"},
      EnumEntry<E>{E::EventButtonClick, "EventButtonClick"},
      EnumEntry<E>{E::PowerUpUse, "PowerUpUse"},
      EnumEntry<E>{E::LoseHeart, "LoseHeart"},
      EnumEntry<E>{E::JellyPopUpSound, "JellyPopUpSound"},
  };
};
