#include "level_plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace levelgen {

using core_game::LevelTag;

const std::vector<Theme>& Themes() {
  using S = BoardShape;
  static const std::vector<Theme> themes = {
      {"pyramid",
       8.2,
       9.2,
       {{S::Rect, 1.0, 0, 0}, {S::Rect, 0.8, 1, 1}, {S::Rect, 0.6, 0, 0}, {S::Rect, 0.42, 1, 1}}},
      {"diamond", 8.2, 9.2, {{S::Diamond, 1.0, 0, 0}, {S::Diamond, 0.82, 1, 1}, {S::Diamond, 0.64, 0, 0}}},
      {"rings",
       8.2,
       8.6,
       {{S::Ring, 1.0, 0, 0}, {S::Ellipse, 0.72, 1, 1}, {S::Ring, 0.62, 0, 0}, {S::Ellipse, 0.4, 1, 1}}},
      {"cross",
       8.2,
       9.2,
       {{S::Rect, 0.9, 0, 0}, {S::Cross, 1.0, 1, 1}, {S::Cross, 0.8, 0, 0}, {S::Diamond, 0.45, 1, 1}}},
      {"heart",
       8.4,
       8.4,
       {{S::Heart, 1.0, 0, 0}, {S::Heart, 0.82, 1, 1}, {S::Heart, 0.64, 0, 0}, {S::Ellipse, 0.3, 1, 1}}},
      {"hourglass",
       8.2,
       9.2,
       {{S::Hourglass, 1.0, 0, 0}, {S::Hourglass, 0.86, 1, 1}, {S::Bowtie, 0.6, 0, 0}}},
      {"frame",
       8.2,
       9.2,
       {{S::Frame, 1.0, 0, 0}, {S::Frame, 0.84, 1, 1}, {S::Rect, 0.46, 0, 0}, {S::Rect, 0.3, 1, 1}}},
      {"saltire", 8.2, 9.2, {{S::Rect, 0.85, 0, 0}, {S::Saltire, 1.0, 1, 1}, {S::Diamond, 0.6, 0, 0}}},
      {"twins", 8.6, 7.6, {{S::Twins, 1.0, 0, 0}, {S::Twins, 0.9, 1, 1}, {S::Ellipse, 0.5, 0, 0}}},
      {"checker",
       8.2,
       9.2,
       {{S::Checker, 1.0, 0, 0}, {S::Rect, 0.9, 1, 1}, {S::Checker, 0.8, 0, 0}, {S::Diamond, 0.5, 1, 1}}},
      {"triangle",
       8.2,
       9.2,
       {{S::Triangle, 1.0, 0, 0}, {S::Triangle, 0.82, 1, 1}, {S::Triangle, 0.64, 0, 0}}},
      {"columns",
       8.2,
       9.2,
       {{S::Columns, 1.0, 0, 0}, {S::Rect, 0.86, 1, 0}, {S::Columns, 0.72, 0, 0}, {S::Ellipse, 0.45, 1, 1}}},
  };
  return themes;
}

ClearRateBand BandOf(LevelTag tag) {
  switch (tag) {
    case LevelTag::normal:
      return {0.70, 1.00};
    case LevelTag::hard:
      return {0.40, 0.62};
    case LevelTag::veryHard:
      return {0.22, 0.36};
    case LevelTag::extremeHard:
      return {0.08, 0.18};
  }
  return {0, 1};
}

std::vector<LevelPlan> MainProgression() {
  // One letter per level: normal, hard, very hard, extremely hard. Mostly normal at first; the harder
  // tags come more often as the player goes on, with a normal level after most of them as a breather.
  constexpr std::string_view kTags =
      "nnnnnnnhnn"
      "nnhnnnhnnv"
      "nhnnhnnhnv"
      "nhnhvnhnve"
      "nhnhvnhvhe"
      "hnhvehvnhe";
  // Re-typed at load time: a small, forgiving board whose tiles are dealt anew on every play.
  constexpr int kRetyped[] = {9, 24, 36, 46};
  const int themeCount = static_cast<int>(Themes().size());

  std::vector<LevelPlan> plans;
  for (int i = 0; i < static_cast<int>(kTags.size()); ++i) {
    LevelPlan p;
    p.number = i + 1;
    char t = kTags[i];
    p.tag = t == 'n'   ? LevelTag::normal
            : t == 'h' ? LevelTag::hard
            : t == 'v' ? LevelTag::veryHard
                       : LevelTag::extremeHard;
    int hardness = static_cast<int>(p.tag);
    p.retype = std::find(std::begin(kRetyped), std::end(kRetyped), p.number) != std::end(kRetyped);

    double size = 24 + i * 2.3;
    const double tagSize[] = {1.0, 1.12, 1.22, 1.3};
    size *= tagSize[hardness];
    if (i > 0 && kTags[i - 1] != 'n' && t == 'n') size *= 0.85;
    if (p.retype) size *= 0.7;
    p.targetTiles = static_cast<int>(std::lround(size));

    p.layers = std::min(7, 2 + (i + 3) / 10 + (hardness >= 2 ? 1 : 0));
    if (p.retype) p.layers = 2;
    p.theme = i % themeCount;
    if (p.number >= 15 && p.number % 3 == 0 && !p.retype) {
      p.pileHeight = std::min(5, 2 + (p.number - 15) / 12);
      p.pilesOnTop = p.number % 2 == 0;
    }

    const int extraTypes[] = {0, 2, 3, 4};
    p.palette = static_cast<int>(std::lround(3 + 0.18 * i)) + extraTypes[hardness];
    const int maxOpen[] = {4, 5, 6, 6};
    const double openBias[] = {0.25, 0.5, 0.6, 0.72};
    p.maxOpen = p.number <= 5 ? 3 : maxOpen[hardness];
    p.openBias = p.number <= 5 ? 0.2 : openBias[hardness];

    // Coins from level 6 and lucky plants from level 11 (the built-in GameConfig's start levels, which
    // count from 0).
    if (p.number >= 6 && (p.number % 4 == 2 || p.number == 24 || p.number == 46)) p.coinSets = 1;
    if (p.number >= 11 && (p.number % 5 == 3 || p.number == 46)) p.luckyPlantSets = 1;
    if (p.targetTiles >= 130) {
      if (p.coinSets) ++p.coinSets;
      if (p.luckyPlantSets) ++p.luckyPlantSets;
    }
    plans.push_back(p);
  }

  // Each tag's levels step down its band, leaving some room at the bottom for a deal's noise.
  std::map<LevelTag, int> ofTag, seen;
  for (const auto& p : plans) ++ofTag[p.tag];
  for (auto& p : plans) {
    ClearRateBand band = BandOf(p.tag);
    double top = band.high - (p.tag == LevelTag::normal ? 0 : 0.01), bottom = band.low + 0.05;
    int n = ofTag[p.tag];
    p.targetRate = n == 1 ? top : top - (top - bottom) * seen[p.tag]++ / (n - 1);
  }
  return plans;
}

std::vector<LevelPlan> YaldaSeason() {
  // A season of thirty levels, rising as the main progression's first thirty do. The event pays its own
  // currency per level, so its boards carry neither coins nor lucky plants.
  constexpr size_t kSeasonLevels = 30;
  std::vector<LevelPlan> plans = MainProgression();
  plans.resize(kSeasonLevels);
  for (LevelPlan& p : plans) p.coinSets = p.luckyPlantSets = 0;
  return plans;
}

}  // namespace levelgen
