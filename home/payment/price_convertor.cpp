/*
 * Converts store price texts into a stored form whose comma groups run backwards, and converts
 * that form back. A price is filtered to digits and commas, mapped to ASCII, regrouped in threes
 * and reversed, so 1,250,000 is kept as "000,250,1". ReadBackPrice and LabelText both undo the
 * reversal, one for a number and one for display, so a change to the stored form must reach all
 * three.
 */
#include "home/payment/price_convertor.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace payment {
namespace {

// The decimal digit ranges of the scripts a store in this region writes (Unicode Nd blocks).
bool IsDecimalDigit(char32_t c) {
  static constexpr char32_t kZeros[] = {U'0', 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0xFF10};
  for (char32_t zero : kZeros)
    if (c >= zero && c <= zero + 9) return true;
  return false;
}

// Decodes one UTF-8 sequence at `i` (advancing it); a malformed byte reads as itself.
char32_t Next(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the number of continuation bytes and the top bits. For 0xDB 0xB1 that is
  // one extra byte: 0x1B shifted by six, plus 0x31, gives U+06F1.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the string is read as a single byte, which keeps the loop
  // below within bounds.
  if (i + extra >= s.size()) extra = 0;
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  size_t start = i++;
  for (int k = 0; k < extra; ++k, ++i) {
    const auto cont = static_cast<unsigned char>(s[i]);
    if ((cont & 0xC0) != 0x80) {
      // Goes back to just after the lead byte, so the byte that broke the sequence is decoded on
      // its own.
      i = start + 1;
      return b;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  return c;
}

std::vector<std::string> Split(const std::string& s) {
  // Starts with one part, so a text without commas, even an empty one, yields exactly one group.
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (c == ',')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

}  // namespace

std::string PriceConvertor::ExtractPriceFromPersianMarkets(const std::string& price, int decimalPlaces) {
  std::string kept;
  for (size_t i = 0; i < price.size();) {
    const size_t start = i;
    const char32_t c = Next(price, i);
    // Currency words, spaces and other signs drop out here; kept characters are copied as their
    // original bytes.
    if (c == U',' || IsDecimalDigit(c)) kept += price.substr(start, i - start);
  }
  return ReverseStringWithCommas(
      FormatPriceWithCommasInRtl(ConvertPersianDigitToEnglishDigit(kept), decimalPlaces));
}

std::string PriceConvertor::ConvertPersianDigitToEnglishDigit(const std::string& price) {
  std::string out;
  for (size_t i = 0; i < price.size();) {
    const size_t start = i;
    const char32_t c = Next(price, i);
    if (c >= 0x06F0 && c <= 0x06F9)
      out += static_cast<char>('0' + (c - 0x06F0));
    else
      out += price.substr(start, i - start);
  }
  return out;
}

std::string PriceConvertor::FormatPriceWithCommasInRtl(const std::string& price, int decimalPlaces) {
  std::string digits;
  for (char c : price)
    if (c != ',') digits += c;
  int64_t value = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, error] = std::from_chars(digits.data(), end, value);
  // Refuses empty text, leftover characters, numbers beyond 64 bits and a zero divisor, so no
  // partly read price gets through.
  if (digits.empty() || error != std::errc() || ptr != end || decimalPlaces == 0) throw PriceFormatError();
  // Despite its name, the parameter is the divisor itself, and the division drops the remainder:
  // 12505 with 10 gives 1250.
  value /= decimalPlaces;
  const bool negative = value < 0;
  std::string plain = std::to_string(negative ? -value : value);
  std::string grouped;
  for (size_t i = 0; i < plain.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: "1250000" gets one before
    // index 1 and one before index 4, giving "1,250,000".
    if (i > 0 && (plain.size() - i) % 3 == 0) grouped += ',';
    grouped += plain[i];
  }
  return negative ? "-" + grouped : grouped;
}

std::string PriceConvertor::ReverseStringWithCommas(const std::string& input) {
  // Only the order of the groups changes, not the digits inside them, so applying this twice
  // restores the input.
  std::vector<std::string> parts = Split(input);
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (it != parts.rbegin()) out += ',';
    out += *it;
  }
  return out;
}

std::optional<std::string> PriceConvertor::ReadBackPrice(const std::string& price) {
  std::vector<std::string> parts = Split(price);
  std::string joined;
  // Joining the groups from last to first turns "000,250,1" into "1250000".
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) joined += *it;
  double amount = 0;
  const char* end = joined.data() + joined.size();
  auto [ptr, error] = std::from_chars(joined.data(), end, amount);
  // Written as a negated comparison so that NaN is refused along with negative amounts.
  if (joined.empty() || error != std::errc() || ptr != end || !(amount >= 0)) return std::nullopt;
  char text[32];
  auto [out, written] = std::to_chars(text, text + sizeof text, amount);
  if (written != std::errc()) return std::nullopt;
  return std::string(text, out);
}

std::string PriceConvertor::LabelText(const std::string& price) {
  // A text that is not a readable price is shown as it stands, without the currency word.
  if (!ReadBackPrice(price)) return price;
  std::string out;
  // The reversal puts the groups back in reading order before each character is replaced by its
  // Persian form; the digit 5 becomes the bytes 0xDB 0xB5.
  for (char c : ReverseStringWithCommas(price)) {
    if (c == ',')
      out += "\u066C";
    else if (c >= '0' && c <= '9')
      out += {static_cast<char>(0xDB), static_cast<char>(0xB0 + (c - '0'))};  // U+06F0 + digit
    else
      out += c;
  }
  return out + " تومان";
}

}  // namespace payment
