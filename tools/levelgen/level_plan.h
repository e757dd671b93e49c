#pragma once
#include <vector>

#include "board_shape.h"
#include "core_game/model/level_tag.h"

namespace levelgen {

// One layer of a theme: its outline, its size relative to the base layer, and the parity of its cells.
// Layers of differing parity sit half a tile apart, so each upper tile covers two or four below.
struct LayerTemplate {
  BoardShape shape;
  double scale;
  int parityX;
  int parityY;
};

struct Theme {
  const char* name;
  double aspectX;  // half-extent in columns at full size
  double aspectY;  // half-extent in rows at full size
  std::vector<LayerTemplate> layers;
};

// The playing bot's clear rate (PlayBot: its games from its seed) that a level of each tag lies in; the
// bands do not meet, so every level of a harder tag plays harder than every level of an easier one.
struct ClearRateBand {
  double low;
  double high;
};
ClearRateBand BandOf(core_game::LevelTag tag);
// Within a tag the rate falls from level to level; noise may lift one above the last by this much.
inline constexpr double kMaxRiseWithinTag = 0.03;

// What one level of the progression should be; the generator finds the geometry and the types.
struct LevelPlan {
  int number = 0;  // 1-based, for messages
  core_game::LevelTag tag = core_game::LevelTag::normal;
  int targetTiles = 0;
  int layers = 0;
  int theme = 0;
  int pileHeight = 0;  // two corner piles of this many tiles, 0 for none
  bool pilesOnTop = false;
  int palette = 0;  // distinct ordinary tile types
  int coinSets = 0;
  int luckyPlantSets = 0;
  bool retype = false;
  // Most unfinished tiles the intended order ever leaves in the bar (the bar loses at 7).
  int maxOpen = 4;
  // Chance of starting a new set when the intended order may; more sets under way is harder.
  double openBias = 0.3;
  // The clear rate to aim for, inside the tag's band: from its top at the tag's first level to near its
  // bottom at the last.
  double targetRate = 1.0;
};

const std::vector<Theme>& Themes();
// The main progression, level 1 first.
std::vector<LevelPlan> MainProgression();
// The seasonal event's levels: the main progression's first shapes, without coins or lucky plants.
std::vector<LevelPlan> YaldaSeason();

}  // namespace levelgen
