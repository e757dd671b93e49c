/*
 * Turns Persian text and prices into an order that a component drawing left to right can show.
 * Text is decoded from UTF-8, reordered as code points and encoded again, because reversing raw
 * bytes would break multi-byte letters. A market price passes through a chain: keep digits and
 * commas, map Persian digits to ASCII, parse and divide, group by thousands, reverse the groups.
 * No state is kept between calls.
 */
#include "foundation/utils/rtl_utils.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "foundation/utils/format_error.h"
#include "foundation/utils/number_parsing.h"
#include "foundation/utils/utf8.h"

namespace foundation {
namespace {

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool IsLatinTokenChar(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' || c == '#' ||
         c == '-' || c == '_' || c == ':' || c == '.';
}

bool IsPersianTokenChar(char32_t c) {
  return c >= 0x0600 && c <= 0x06FF;
}

// Zero code points of the decimal digit ranges of the Basic Multilingual Plane; each range holds ten.
constexpr char32_t kDigitZeros[] = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};

bool IsDecimalDigit(char32_t c) {
  return std::any_of(std::begin(kDigitZeros), std::end(kDigitZeros),
                     [c](char32_t zero) { return c >= zero && c < zero + 10; });
}

std::string GroupThousands(int64_t value) {
  // Work on the magnitude as unsigned so the smallest int64 has a magnitude too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the number of digits still to come is a multiple of three: for 1234567
    // that is before index 1 (six left) and index 4 (three left), giving 1,234,567. Without i > 0,
    // 123456 would start with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace

std::string RtlUtils::FixRtlPersianText(std::string_view text) {
  std::u32string codePoints = utf8::Decode(text);
  // An empty text counts as blank too, since all_of holds for no elements. A text of punctuation
  // alone gets past this test, yields no token and comes back empty.
  if (std::all_of(codePoints.begin(), codePoints.end(), IsWhiteSpace)) return std::string(text);

  std::vector<std::u32string> tokens;
  for (std::size_t i = 0; i < codePoints.size();) {
    bool latin = IsLatinTokenChar(codePoints[i]);
    if (!latin && !IsPersianTokenChar(codePoints[i])) {
      ++i;
      continue;
    }
    // A run ends at the first character outside its own class, so touching Latin and Persian runs
    // become two tokens and gain a space between them.
    auto inToken = latin ? IsLatinTokenChar : IsPersianTokenChar;
    std::size_t end = i;
    while (end < codePoints.size() && inToken(codePoints[end])) ++end;
    std::u32string token = codePoints.substr(i, end - i);
    if (!latin) std::reverse(token.begin(), token.end());
    tokens.push_back(std::move(token));
    i = end;
  }

  std::u32string out;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (!out.empty()) out.push_back(U' ');
    out += *it;
  }
  return utf8::Encode(out);
}

std::string RtlUtils::ConvertPersianDigitToEnglishDigit(std::string_view text) {
  std::u32string codePoints = utf8::Decode(text);
  bool any = false;
  for (char32_t& c : codePoints) {
    if (c >= 0x06F0 && c <= 0x06F9) {
      c = U'0' + (c - 0x06F0);
      any = true;
    }
  }
  // Returning the input when nothing was replaced keeps its bytes exactly; after a replacement, a
  // malformed byte comes out as U+FFFD.
  return any ? utf8::Encode(codePoints) : std::string(text);
}

std::string RtlUtils::ExtractPriceFromPersianMarkets(std::string_view price, int64_t divisor) {
  std::u32string kept;
  for (char32_t c : utf8::Decode(price))
    if (c == U',' || IsDecimalDigit(c)) kept.push_back(c);
  return FormatPriceWithCommasInRtl(ConvertPersianDigitToEnglishDigit(utf8::Encode(kept)), divisor);
}

std::string RtlUtils::FormatPriceWithCommasInRtl(std::string_view price, int64_t divisor) {
  std::string digits;
  for (char c : price)
    if (c != ',') digits.push_back(c);
  auto value = TryParseInt64(digits);
  if (!value) throw FormatError("Invalid price format.");
  if (divisor == 0) throw std::invalid_argument("The price divisor must not be 0.");
  // The one quotient that does not fit in 64 bits.
  if (*value == std::numeric_limits<int64_t>::min() && divisor == -1)
    throw std::overflow_error("The price is out of range.");
  // The division truncates toward zero: 12345678 with divisor 10 gives 1234567, which is grouped
  // as 1,234,567 and returned as 567,234,1.
  return ReverseStringWithCommas(GroupThousands(*value / divisor));
}

std::string RtlUtils::ReverseStringWithCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    auto comma = text.find(',', start);
    // The last piece runs to the end of the text, so a text without commas is a single piece and
    // comes back unchanged.
    pieces.push_back(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::string out;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (it != pieces.rbegin()) out.push_back(',');
    out += *it;
  }
  return out;
}

}  // namespace foundation
