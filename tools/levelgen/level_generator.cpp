#include "level_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "play_bot.h"

namespace levelgen {

using core_game::LevelConfig;
using core_game::TileGridPosition;
using core_game::TileType;

namespace {
constexpr int kWidthRange = 17;
constexpr int kHeightRange = 19;
// Half a tile bar step each way, the board's cell size with the default GameConfig.
constexpr int kCellWidth = 119 / 2;
constexpr int kCellHeight = 118 / 2;
constexpr int kSetSize = 3;

bool HasParity(int v, int parity) {
  return ((v % 2) + 2) % 2 == parity;
}

}  // namespace

Board LevelGenerator::BuildBoard(const LevelPlan& plan, double scale, int layers) const {
  Board board(kWidthRange, kHeightRange, kCellWidth, kCellHeight);
  // Piles first, so the layers' outlines give way around them.
  if (plan.pileHeight > 0) {
    int y = plan.pilesOnTop ? board.MaxY() - 1 : board.MinY() + 1;
    auto direction =
        plan.pilesOnTop ? TileGridPosition::OffsetPosition::Bottom : TileGridPosition::OffsetPosition::Top;
    for (int side : {-1, 1})
      for (int layer = 0; layer < plan.pileHeight; ++layer) {
        TileGridPosition p(side * (board.MaxX() - 1), y);
        p.hasTopLayerOffsetEffect = true;
        p.topLayerOffset = direction;
        board.Place(layer, p);
      }
  }
  const Theme& theme = Themes()[plan.theme];
  const int themeLayers = static_cast<int>(theme.layers.size());
  LayerTemplate below{};
  for (int layer = 0; layer < layers; ++layer) {
    LayerTemplate t;
    if (layer < themeLayers) {
      t = theme.layers[layer];
    } else {
      // Taller boards go round the theme's upper layers again, a little smaller each time, always half a
      // tile off the layer below.
      int round = (layer - themeLayers) / (themeLayers - 1) + 1;
      t = theme.layers[1 + (layer - themeLayers) % (themeLayers - 1)];
      for (int r = 0; r < round; ++r) t.scale *= 0.88;  // not pow: the output must not depend on libm
      t.parityX = 1 - below.parityX;
      t.parityY = 1 - below.parityY;
    }
    below = t;
    double a = scale * t.scale * theme.aspectX, b = scale * t.scale * theme.aspectY;
    for (int y = board.MaxY(); y >= board.MinY(); --y) {
      if (!HasParity(y, t.parityY)) continue;
      for (int x = board.MinX(); x <= board.MaxX(); ++x)
        if (HasParity(x, t.parityX) && ShapeContains(t.shape, x, y, a, b))
          board.Place(layer, TileGridPosition(x, y));
    }
  }
  return board;
}

// The outline whose size comes nearest the plan's, with the plan's layers or, for a big level, a few more
// rather than an outline stretched past the board's edges (which would cut every shape down to a
// rectangle).
Board LevelGenerator::FitBoard(const LevelPlan& plan) const {
  Board best(kWidthRange, kHeightRange, kCellWidth, kCellHeight);
  double bestScore = 1e18;
  for (int layers = plan.layers; layers <= plan.layers + 4; ++layers)
    for (int step = 10; step <= 100; ++step) {
      Board board = BuildBoard(plan, step / 100.0, layers);
      int filled = 0;
      for (int l = 0; l < board.LayerCount(); ++l) filled += board.Layer(l).empty() ? 0 : 1;
      int count = board.TileCount();
      double score = std::abs(count - plan.targetTiles) + 8.0 * (layers - plan.layers) +
                     12.0 * (layers - filled) + (count % kSetSize ? 2.0 : 0.0);
      if (score < bestScore) {
        bestScore = score;
        best = board;
      }
    }
  best.Compact();
  return best;
}

// Takes tiles off the top so the count is a whole number of sets, keeping the board symmetric: a tile
// on the middle column alone, or a mirrored pair.
void LevelGenerator::TrimToWholeSets(Board& board, int setSize) const {
  auto removeSingle = [&]() {
    for (int l = board.LayerCount() - 1; l >= 0; --l) {
      const TileGridPosition* best = nullptr;
      for (const auto& p : board.Layer(l))
        if (p.x == 0 && (!best || std::abs(p.y) < std::abs(best->y))) best = &p;
      if (best) {
        board.Remove(l, TileGridPosition(*best));
        return true;
      }
    }
    return false;
  };
  auto removePair = [&]() {
    for (int l = board.LayerCount() - 1; l >= 0; --l) {
      const auto& layer = board.Layer(l);
      const TileGridPosition* best = nullptr;
      for (const auto& p : layer) {
        if (p.x <= 0 || std::find(layer.begin(), layer.end(), TileGridPosition(-p.x, p.y)) == layer.end())
          continue;
        if (!best || std::abs(p.y) < std::abs(best->y) ||
            (std::abs(p.y) == std::abs(best->y) && p.x > best->x))
          best = &p;
      }
      if (best) {
        TileGridPosition right = *best, left(-best->x, best->y);
        board.Remove(l, right);
        board.Remove(l, left);
        return true;
      }
    }
    return false;
  };
  while (board.TileCount() % setSize != 0) {
    int extra = board.TileCount() % setSize;
    bool done = extra == 1 ? removeSingle() : (removePair() || removeSingle());
    if (!done && !removePair()) throw std::logic_error("cannot trim the board to whole sets");
  }
  board.Compact();
}

std::vector<int> LevelGenerator::PeelOrder(const std::vector<BoardTile>& tiles) {
  const int n = static_cast<int>(tiles.size());
  std::vector<int> coverCount(n, 0);
  std::vector<std::vector<int>> covers(n);  // covers[j]: the tiles j lies over
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (tiles[j].layer > tiles[i].layer && std::abs(tiles[j].position.x - tiles[i].position.x) <= 1 &&
          std::abs(tiles[j].position.y - tiles[i].position.y) <= 1) {
        covers[j].push_back(i);
        ++coverCount[i];
      }
  std::vector<int> free, order;
  for (int i = 0; i < n; ++i)
    if (coverCount[i] == 0) free.push_back(i);
  while (!free.empty()) {
    int pick = _random.RangeInt(0, static_cast<int>(free.size()));
    int tile = free[pick];
    free.erase(free.begin() + pick);
    order.push_back(tile);
    for (int below : covers[tile])
      if (--coverCount[below] == 0) free.push_back(below);
  }
  if (static_cast<int>(order.size()) != n) throw std::logic_error("the board cannot be peeled");
  return order;
}

std::vector<TileType> LevelGenerator::DealAlong(const std::vector<int>& order, const LevelPlan& plan,
                                                std::vector<int>& setsPerType,
                                                std::vector<TileType>& typesUsed) {
  const int tileCount = static_cast<int>(order.size());
  const int sets = tileCount / kSetSize;

  // The sets each type gets: the bonus types their planned share, the ordinary palette the rest in turn.
  std::vector<TileType> ordinary;
  for (TileType t : core_game::AllTileTypes())
    if (t != kCoinType && t != kLuckyPlantType) ordinary.push_back(t);
  for (int i = static_cast<int>(ordinary.size()) - 1; i > 0; --i)
    std::swap(ordinary[i], ordinary[_random.RangeInt(0, i + 1)]);
  int bonusSets = plan.coinSets + plan.luckyPlantSets;
  int palette =
      std::clamp(plan.palette, 1, std::min<int>(static_cast<int>(ordinary.size()), sets - bonusSets));
  std::vector<std::pair<TileType, int>> bag;  // type, sets not yet started
  if (plan.coinSets) bag.emplace_back(kCoinType, plan.coinSets);
  if (plan.luckyPlantSets) bag.emplace_back(kLuckyPlantType, plan.luckyPlantSets);
  const int firstOrdinary = static_cast<int>(bag.size());
  for (int i = 0; i < palette; ++i) bag.emplace_back(ordinary[i], 0);
  for (int i = 0; i < sets - bonusSets; ++i) ++bag[firstOrdinary + i % palette].second;
  for (const auto& [type, count] : bag) {
    typesUsed.push_back(type);
    setsPerType.push_back(count);
  }

  struct OpenSet {
    TileType type;
    int size;
  };
  std::vector<OpenSet> open;
  int inBar = 0;
  // The bar may reach maxOpen only while some set lacks just one tile, so the next tile can always be
  // dealt without passing maxOpen.
  auto safeAfter = [&](int barAfter, const std::vector<OpenSet>& setsAfter) {
    if (barAfter < plan.maxOpen) return true;
    if (barAfter > plan.maxOpen) return false;
    return std::any_of(setsAfter.begin(), setsAfter.end(),
                       [](const OpenSet& s) { return s.size == kSetSize - 1; });
  };

  std::vector<TileType> dealt(order.size());
  for (int k = 0; k < tileCount; ++k) {
    int needed = 0;
    for (const auto& s : open) needed += kSetSize - s.size;
    std::vector<int> startable;
    if (tileCount - k - needed >= kSetSize) {
      std::vector<OpenSet> after = open;
      after.push_back({TileType::Lotus, 1});
      if (safeAfter(inBar + 1, after))
        for (int b = 0; b < static_cast<int>(bag.size()); ++b) {
          bool isOpen =
              std::any_of(open.begin(), open.end(), [&](const OpenSet& s) { return s.type == bag[b].first; });
          if (bag[b].second > 0 && !isOpen) startable.push_back(b);
        }
    }
    std::vector<int> extendable;
    for (int s = 0; s < static_cast<int>(open.size()); ++s) {
      std::vector<OpenSet> after = open;
      int barAfter = inBar + 1;
      if (++after[s].size == kSetSize) {
        after.erase(after.begin() + s);
        barAfter -= kSetSize;
      }
      if (safeAfter(barAfter, after)) extendable.push_back(s);
    }
    bool start = !startable.empty() && (extendable.empty() || _random.Unit() < plan.openBias);
    if (!start && extendable.empty()) throw std::logic_error("dealing ran into a dead end");
    if (start) {
      // Weighted by the sets each type has left, so the palette is spread along the whole board.
      int total = 0;
      for (int b : startable) total += bag[b].second;
      int roll = _random.RangeInt(0, total);
      int chosen = startable.back();
      for (int b : startable) {
        if (roll < bag[b].second) {
          chosen = b;
          break;
        }
        roll -= bag[b].second;
      }
      --bag[chosen].second;
      open.push_back({bag[chosen].first, 1});
      dealt[order[k]] = bag[chosen].first;
      ++inBar;
    } else {
      int s = extendable[_random.RangeInt(0, static_cast<int>(extendable.size()))];
      dealt[order[k]] = open[s].type;
      ++inBar;
      if (++open[s].size == kSetSize) {
        inBar -= kSetSize;
        open.erase(open.begin() + s);
      }
    }
  }
  if (!open.empty()) throw std::logic_error("dealing left sets unfinished");
  return dealt;
}

// The plan with `pressure` steps of difficulty added (or taken off, below 0): a larger board, more
// types, more sets under way at once.
LevelPlan LevelGenerator::Pressed(const LevelPlan& plan, int pressure) {
  LevelPlan p = plan;
  // A re-typed board is dealt at random on every play, and a larger one shows more free tiles to
  // match: its types move its rate, and then stacking the same tiles higher.
  const int sizeStep = plan.retype ? 0 : 3;
  if (plan.retype) p.layers = plan.layers + std::max(0, pressure) / 4;
  p.targetTiles = std::max(kSetSize * 2, plan.targetTiles * (100 + sizeStep * pressure) / 100);
  p.palette = std::max(2, plan.palette + pressure);
  p.openBias = std::clamp(plan.openBias + 0.05 * pressure, 0.05, 0.95);
  p.maxOpen = std::clamp(plan.maxOpen + pressure / 3, 2, 6);
  return p;
}

LevelConfig LevelGenerator::Candidate(const LevelPlan& plan, int pressure) {
  LevelPlan pressed = Pressed(plan, pressure);
  const std::pair<int, int> shape{pressed.targetTiles, pressed.layers};
  auto cached = _boards.find(shape);
  if (cached == _boards.end()) {
    Board board = FitBoard(pressed);
    TrimToWholeSets(board, kSetSize);
    cached = _boards.emplace(shape, std::move(board)).first;
  }
  const Board& board = cached->second;
  std::vector<BoardTile> tiles = board.AllTiles();
  std::vector<int> setsPerType;
  std::vector<TileType> typesUsed;
  std::vector<TileType> types = DealAlong(PeelOrder(tiles), pressed, setsPerType, typesUsed);

  LevelConfig level;
  level.levelTag = plan.tag;
  level.levelLayersWidthRange = kWidthRange;
  level.levelLayersHeightRange = kHeightRange;
  level.HasCoin = plan.coinSets > 0;
  level.HasLuckyPlant = plan.luckyPlantSets > 0;
  level.layerNumber = board.LayerCount();
  level.SyncLayerList();
  for (size_t i = 0; i < tiles.size(); ++i)
    level.layers[tiles[i].layer].tiles.push_back({types[i], tiles[i].position});
  if (plan.retype) {
    level.goingToRandomizeBeforeStart = true;
    for (TileType type : level.GetAllLevelTypes()) {
      auto it = std::find(typesUsed.begin(), typesUsed.end(), type);
      level.numberOfSetOfPairs.push_back(setsPerType[it - typesUsed.begin()]);
    }
  }
  return level;
}

LevelConfig LevelGenerator::GenerateLevel(const LevelPlan& plan, double ceiling) {
  _boards.clear();
  const ClearRateBand band = BandOf(plan.tag);
  const double low = band.low, high = std::min(band.high, ceiling);
  const double target = std::clamp(plan.targetRate, low, high);

  // Start from the plan as it stands when a quick measure puts it in the band; else from the pressure
  // whose quick measure first falls to the target (the rate falls as pressure rises, if unevenly from
  // deal to deal).
  auto quick = [&](int pressure) { return PlayBot::ClearRate(Candidate(plan, pressure), kQuickGames); };
  double atPlan = quick(0);
  int pressure = 0;
  if (atPlan < low || atPlan > high) {
    int easiest = -kMaxPressure, hardest = kMaxPressure;
    while (easiest < hardest) {
      int mid = easiest + (hardest - easiest) / 2;
      if (quick(mid) > target)
        easiest = mid + 1;
      else
        hardest = mid;
    }
    pressure = easiest;
  }
  // Deals measured in full, the pressure stepping toward the target after each, until one lies near it.
  LevelConfig best;
  double bestMiss = 1e9;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    LevelConfig level = Candidate(plan, pressure);
    double rate = PlayBot::ClearRate(level);
    double outside = rate < low ? low - rate : rate > high ? rate - high : 0;
    double miss = 10 * outside + std::abs(rate - target);
    if (miss < bestMiss) {
      bestMiss = miss;
      best = std::move(level);
      _lastRate = rate;
    }
    if (outside == 0 && std::abs(rate - target) <= kNearEnough) break;
    if (rate > target + kNearEnough) pressure = std::min(pressure + 1, kMaxPressure);
    if (rate < target - kNearEnough) pressure = std::max(pressure - 1, -kMaxPressure);
  }
  if (_lastRate < low || _lastRate > high)
    std::fprintf(stderr, "level %d: clear rate %.3f outside %.3f..%.3f\n", plan.number, _lastRate, low, high);
  return best;
}

core_game::LevelRepo LevelGenerator::Generate(const std::vector<LevelPlan>& plans) {
  core_game::LevelRepo repo;
  std::map<core_game::LevelTag, double> lastRate;
  for (const auto& plan : plans) {
    auto last = lastRate.find(plan.tag);
    double ceiling = last == lastRate.end() ? 1.0 : last->second + kMaxRiseWithinTag;
    repo.levels.push_back(GenerateLevel(plan, ceiling));
    lastRate[plan.tag] = _lastRate;
  }
  return repo;
}

}  // namespace levelgen
