#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace foundation::utf8 {

// Code points of a UTF-8 text. A malformed byte becomes U+FFFD, so nothing is lost silently in the
// middle of a text and no byte is read past the end.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
void Append(std::string& out, char32_t codePoint);

}  // namespace foundation::utf8
