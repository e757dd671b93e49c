#pragma once
#include <random>
#include <utility>
#include <vector>

namespace foundation {

class ShuffleUtils {
 public:
  // Fisher-Yates in place with a generator made for the call: for n from the count down to 2, swap
  // element n - 1 with one drawn from [0, n). Exactly count - 1 draws.
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    std::mt19937 generator{std::random_device{}()};
    ShuffleList(list,
                [&generator](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); });
  }

  // The same with the draws taken from `drawBelow(n)`, which returns an index in [0, n).
  template <class T, class DrawBelow>
  static void ShuffleList(std::vector<T>& list, DrawBelow&& drawBelow) {
    using std::swap;
    for (int n = static_cast<int>(list.size()); n >= 2; --n) swap(list.at(drawBelow(n)), list[n - 1]);
  }
};

}  // namespace foundation
