#pragma once
#include <stdexcept>
#include <string>

namespace foundation {

// A text that does not hold the number it should (a stored 64-bit value, a price).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace foundation
