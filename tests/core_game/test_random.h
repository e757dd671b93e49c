/*
 * Two replacements for the game's random source: one replays a list of integers and logs the
 * ranges asked for, the other draws from a Mersenne Twister engine, so the same seed repeats the
 * same run.
 */
#pragma once
#include <deque>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core_game/level_loading/i_random.h"

namespace core_game::testing_support {

// Answers integer draws from a script; each draw must lie in the range asked for. Records every range.
class ScriptedRandom : public IRandom {
 public:
  explicit ScriptedRandom(std::vector<int> script = {}) : _script(script.begin(), script.end()) {}
  int RangeInt(int minInclusive, int maxExclusive) override {
    // Logged before the check, so a draw that throws is on record too.
    ranges.emplace_back(minInclusive, maxExclusive);
    // An exhausted or empty script answers the low bound.
    if (_script.empty()) return minInclusive;
    int v = _script.front();
    _script.pop_front();
    if (v < minInclusive || v >= maxExclusive)
      throw std::logic_error("scripted draw outside the range asked for");
    return v;
  }
  float RangeFloat(float minInclusive, float) override { return minInclusive; }
  std::vector<std::pair<int, int>> ranges;

 private:
  std::deque<int> _script;
};

class SeededRandom : public IRandom {
 public:
  explicit SeededRandom(unsigned seed) : _engine(seed) {}
  int RangeInt(int minInclusive, int maxExclusive) override {
    // The distribution includes both ends, hence the minus one: RangeInt(0, 3) draws 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_engine);
  }
  float RangeFloat(float minInclusive, float maxInclusive) override {
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(_engine);
  }

 private:
  std::mt19937 _engine;
};

}  // namespace core_game::testing_support
