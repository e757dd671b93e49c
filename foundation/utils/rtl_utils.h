#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

// Persian text for components that cannot lay out right-to-left text themselves, and the price texts.
class RtlUtils {
 public:
  // Word-by-word reordering: Latin tokens (ASCII letters, digits and @#-_:.) stay as they are,
  // Persian tokens (the Arabic block U+0600..U+06FF) are reversed, the tokens are written in reverse
  // order separated by one space, and everything else is dropped. Blank texts are returned unchanged.
  static std::string FixRtlPersianText(std::string_view text);
  static std::string ConvertPersianDigitToEnglishDigit(std::string_view text);
  // Throws FormatError("Invalid price format.") when the digits do not make a 64-bit integer, and
  // std::invalid_argument for a divisor of 0.
  static std::string ExtractPriceFromPersianMarkets(std::string_view price, int64_t divisor);
  static std::string FormatPriceWithCommasInRtl(std::string_view price, int64_t divisor);
  // "1,234,567" gives "567,234,1"; empty pieces are kept.
  static std::string ReverseStringWithCommas(std::string_view text);
};

}  // namespace foundation
