#include "level_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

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

double LevelGenerator::GreedyWinRate(const std::vector<BoardTile>& tiles, const std::vector<TileType>& types,
                                     int playouts) {
  const int n = static_cast<int>(tiles.size());
  std::vector<std::vector<int>> covers(n);
  std::vector<int> startCount(n, 0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (tiles[j].layer > tiles[i].layer && std::abs(tiles[j].position.x - tiles[i].position.x) <= 1 &&
          std::abs(tiles[j].position.y - tiles[i].position.y) <= 1) {
        covers[j].push_back(i);
        ++startCount[i];
      }
  int wins = 0;
  for (int game = 0; game < playouts; ++game) {
    std::vector<int> coverCount = startCount, free;
    for (int i = 0; i < n; ++i)
      if (coverCount[i] == 0) free.push_back(i);
    std::vector<int> bar(core_game::kTileTypeCount, 0), freeOfType(core_game::kTileTypeCount, 0);
    int inBar = 0, taken = 0;
    while (taken < n && inBar < 7) {
      std::fill(freeOfType.begin(), freeOfType.end(), 0);
      for (int i : free) ++freeOfType[static_cast<int>(types[i])];
      int best = -1;
      double bestScore = -1;
      for (int k = 0; k < static_cast<int>(free.size()); ++k) {
        int type = static_cast<int>(types[free[k]]);
        double score = bar[type] + freeOfType[type] >= kSetSize ? 100 + 10 * bar[type]
                                                                : 10 * bar[type] + freeOfType[type];
        score += _random.Unit();
        if (score > bestScore) {
          bestScore = score;
          best = k;
        }
      }
      int tile = free[best];
      free.erase(free.begin() + best);
      ++taken;
      int type = static_cast<int>(types[tile]);
      if (++bar[type] == kSetSize) {
        bar[type] = 0;
        inBar -= kSetSize - 1;
      } else {
        ++inBar;
      }
      for (int below : covers[tile])
        if (--coverCount[below] == 0) free.push_back(below);
    }
    if (taken == n && inBar < 7) ++wins;
  }
  return static_cast<double>(wins) / playouts;
}

LevelConfig LevelGenerator::GenerateLevel(const LevelPlan& plan) {
  Board board = FitBoard(plan);
  TrimToWholeSets(board, kSetSize);
  std::vector<BoardTile> tiles = board.AllTiles();

  // Several deals of the same board; keep the one whose greedy win rate is nearest the tag's.
  const double targetRate[] = {1.0, 0.5, 0.3, 0.15};
  const double target = targetRate[static_cast<int>(plan.tag)];
  const int candidates = plan.tag == core_game::LevelTag::normal ? 8 : 12;
  std::vector<TileType> types;
  std::vector<int> setsPerType;
  std::vector<TileType> typesUsed;
  double bestDistance = 1e9;
  for (int c = 0; c < candidates; ++c) {
    std::vector<int> order = PeelOrder(tiles);
    std::vector<int> candidateSets;
    std::vector<TileType> candidateTypes;
    std::vector<TileType> dealt = DealAlong(order, plan, candidateSets, candidateTypes);
    double rate = GreedyWinRate(tiles, dealt, 48);
    double distance = std::abs(rate - target);
    if (distance < bestDistance) {
      bestDistance = distance;
      types = std::move(dealt);
      setsPerType = std::move(candidateSets);
      typesUsed = std::move(candidateTypes);
    }
  }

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

core_game::LevelRepo LevelGenerator::Generate(const std::vector<LevelPlan>& plans) {
  core_game::LevelRepo repo;
  for (const auto& plan : plans) repo.levels.push_back(GenerateLevel(plan));
  return repo;
}

}  // namespace levelgen
