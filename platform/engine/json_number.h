#pragma once
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// nlohmann reads a JSON number into an integer with a plain cast: a fraction too large for the integer
// is undefined behaviour, and an integer too large wraps (4294967297 reads as 1). Texts from files,
// servers and stores are read through these, which refuse such a number instead.

template <class T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// True when `j` is a number that `T` can hold (a fraction is truncated, as nlohmann does), or no number.
template <class T, class J>
bool FitsInteger(const J& j) {
  static_assert(kIsInteger<T>);
  using Limits = std::numeric_limits<T>;
  if (j.is_number_float()) {
    // 2^digits and the signed minimum are exact in a double; a NaN fails every comparison.
    const double value = j.template get<double>();
    const double above = 2.0 * static_cast<double>(Limits::max() / 2 + 1);
    if constexpr (std::is_signed_v<T>) return value >= static_cast<double>(Limits::min()) && value < above;
    return value > -1.0 && value < above;
  }
  if (j.is_number_unsigned()) return j.template get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
  if (j.is_number_integer()) {
    const int64_t value = j.template get<int64_t>();
    if constexpr (std::is_signed_v<T>) return value >= Limits::min() && value <= Limits::max();
    return value >= 0 && static_cast<uint64_t>(value) <= static_cast<uint64_t>(Limits::max());
  }
  return true;
}

template <class T>
struct IntegerList : std::false_type {};
template <class E, class A>
struct IntegerList<std::vector<E, A>> : std::bool_constant<kIsInteger<E>> {};

// `j.get_to(field)`, refusing with std::out_of_range, naming `name`, a number the field (or an element
// of a list of numbers) cannot hold.
template <class J, class T>
void GetNumberChecked(const J& j, const char* name, T& field) {
  auto refuse = [&] { throw std::out_of_range(std::string(name) + ": " + j.dump() + " is out of range"); };
  if constexpr (kIsInteger<T>) {
    if (!FitsInteger<T>(j)) refuse();
  } else if constexpr (IntegerList<T>::value) {
    if (j.is_array())
      for (const auto& element : j)
        if (!FitsInteger<typename T::value_type>(element)) refuse();
  }
  j.get_to(field);
}

}  // namespace engine
