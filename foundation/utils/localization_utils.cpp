/*
 * Copies text byte by byte, swapping ASCII digits for Persian ones.
 */
#include "foundation/utils/localization_utils.h"

#include "foundation/utils/utf8.h"

namespace foundation {

std::string LocalizationUtils::ToPersianNumbers(std::string_view text) {
  std::string out;
  // A Persian digit takes two UTF-8 bytes, so twice the input covers even all-digit text.
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c >= '0' && c <= '9')
      utf8::Append(out, U'\u06F0' + static_cast<char32_t>(c - '0'));
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace foundation
