#pragma once
#include <string>
#include <string_view>

namespace foundation {

// Random texts and numbers, each from a generator made for the one call.
class RandomGenerationUtils {
 public:
  // Negative lengths throw std::out_of_range.
  static std::string GenerateRandomString(int length);
  static std::string GenerateRandomStringByNums(int length);
  static std::string GenerateRandomStringByAlphabet(int length);
  static std::string GenerateRandomStringBySmallAlphabet(int length);
  static std::string GenerateRandomStringByCapitalAlphabet(int length);
  // Exactly `digitCount` decimal digits (1..9); other counts throw std::out_of_range.
  static int GenerateRandomNumberWithDigitCount(int digitCount);
  // 10000..99999 from the SHA-256 of the UTF-8 text: the same on every device and in every run, so a
  // player id always shows as the same number.
  static int GenerateDeterministicFiveDigitNumber(std::string_view text);
};

}  // namespace foundation
