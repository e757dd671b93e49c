#pragma once
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/utils/random.h"

namespace foundation {

template <class T>
struct EnumEntry {
  T value;
  std::string_view name;
};

// C++ cannot list an enumeration's values, so each enumeration that needs it lists them here:
//   template <> struct foundation::EnumTraits<TileType> {
//     static constexpr std::array entries{EnumEntry<TileType>{TileType::Apple, "Apple"}, ...};
//   };
template <class T>
struct EnumTraits;

template <class T>
class EnumUtils {
 public:
  // The declared values in ascending order of their numbers read as unsigned.
  static std::vector<T> Values() {
    std::vector<T> values;
    for (const auto& entry : EnumTraits<T>::entries) values.push_back(entry.value);
    std::sort(values.begin(), values.end(), [](T a, T b) { return Unsigned(a) < Unsigned(b); });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
  }

  // From the shared random source.
  static T GetRandomEnum() { return GetRandomEnumExcluding({}); }

  // Throws std::logic_error when the exclusions leave nothing.
  static T GetRandomEnumExcluding(const std::vector<T>& excluded) {
    std::vector<T> values = Values();
    std::erase_if(values,
                  [&](T v) { return std::find(excluded.begin(), excluded.end(), v) != excluded.end(); });
    if (values.empty()) throw std::logic_error("No available values to select from.");
    return values[Random::Range(0, static_cast<int>(values.size()))];
  }

  static std::string_view NameOf(T value) {
    for (const auto& entry : EnumTraits<T>::entries)
      if (entry.value == value) return entry.name;
    return {};
  }
  static std::optional<T> Parse(std::string_view name) {
    for (const auto& entry : EnumTraits<T>::entries)
      if (entry.name == name) return entry.value;
    return std::nullopt;
  }

 private:
  static auto Unsigned(T v) { return static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(v); }
};

}  // namespace foundation
