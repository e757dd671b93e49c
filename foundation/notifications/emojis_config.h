#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// Named emoji for notification texts; codes are written with escapes ("\u2764").
struct Emoji {
  std::string Name;
  std::string Code;
};
KASHI_JSON_RECORD(Emoji, Name, Code)

struct EmojisConfig {
  std::vector<Emoji> emojis;

  // The emoji's code with its escapes resolved, or "" for a name not in the list. The table is built
  // on first use; later edits of `emojis` are not seen.
  std::string TryGetEmoji(const std::string& name);
  // \uXXXX (surrogate pairs joined), \UXXXXXXXX, \xXX and the usual one-letter escapes.
  static std::string Unescape(const std::string& text);

 private:
  std::optional<std::map<std::string, std::string>> _emojis;
};
KASHI_JSON_RECORD(EmojisConfig, emojis)

}  // namespace foundation
