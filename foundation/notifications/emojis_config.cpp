/*
 * Looks up a named code and turns its backslash escapes into UTF-8. TryGetEmoji unescapes on each
 * lookup, while the table keeps the raw codes. Unescape reads digits through Hex and writes
 * characters through AppendUtf8; an escape it cannot read stays in the text as written.
 */
#include "foundation/notifications/emojis_config.h"

#include <cctype>

namespace foundation {
namespace {

// The size of the code point picks one to four bytes: a lead byte, then six bits in each following
// byte. 0x2764 takes the three-byte branch and gives E2 9D A4. Surrogates and values above
// 0x10FFFF are not checked here; Unescape filters them first.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// `count` hexadecimal digits at `pos`, or nothing.
std::optional<uint32_t> Hex(const std::string& s, size_t pos, size_t count) {
  // An escape cut off by the end of the text counts as unreadable.
  if (pos + count > s.size()) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = s[pos + i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : (std::tolower(c) - 'a' + 10));
  }
  return value;
}

}  // namespace

std::string EmojisConfig::Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash as the very last character has nothing to escape and is kept.
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char e = s[i + 1];
    uint32_t cp = 0;
    size_t digits = 0;
    if (e == 'u') {
      digits = 4;
    } else if (e == 'U') {
      digits = 8;
    } else if (e == 'x') {
      digits = 2;
    }
    if (digits) {
      auto value = Hex(s, i + 2, digits);
      if (!value || *value > 0x10FFFF) {
        out += s[i];
        continue;
      }
      cp = *value;
      // Stops on the last digit, since the loop's own ++i makes the final step.
      i += 1 + digits;
      // A high surrogate followed by an escaped low one is one character.
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 2 < s.size() && s[i + 1] == '\\' && s[i + 2] == 'u') {
        auto low = Hex(s, i + 3, 4);
        if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
          // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
          // six characters of the second escape are then skipped.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
          i += 6;
        }
      }
      if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone surrogate is no character
      AppendUtf8(out, cp);
      continue;
    }
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      default:
        // An unknown escape keeps both its backslash and its letter.
        out += s[i];
        out += e;
        break;
    }
    ++i;
  }
  return out;
}

std::string EmojisConfig::TryGetEmoji(const std::string& name) {
  if (!_emojis) {
    _emojis.emplace();
    // emplace does not overwrite, so the first entry wins when a name occurs twice.
    for (const auto& emoji : emojis) _emojis->emplace(emoji.Name, emoji.Code);
  }
  auto it = _emojis->find(name);
  return it == _emojis->end() ? "" : Unescape(it->second);
}

}  // namespace foundation
