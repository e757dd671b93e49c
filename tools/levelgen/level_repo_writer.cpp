/*
 * Turns a level list into text by a recursive walk over its JSON. A value that counts as flat goes
 * out whole on one line; anything else is opened, one element per line, at two spaces a depth.
 */
#include "level_repo_writer.h"

#include <string>

namespace levelgen {
namespace {
using Json = nlohmann::ordered_json;

// Values holding no array of records are written on one line.
bool IsFlat(const Json& j) {
  if (j.is_array())
    for (const auto& e : j)
      if (e.is_structured()) return false;
  if (j.is_structured())
    for (const auto& e : j)
      if (e.is_array() && !IsFlat(e)) return false;
  return true;
}

void Write(const Json& j, int depth, std::string& out) {
  if (IsFlat(j)) {
    out += j.dump();
    return;
  }
  std::string inner(2 * (depth + 1), ' ');
  bool isObject = j.is_object();
  out += isObject ? "{\n" : "[\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += inner;
    // Dumping the key as a JSON string supplies its quotes and escapes.
    if (isObject) out += Json(it.key()).dump() + ": ";
    Write(it.value(), depth + 1, out);
  }
  out += "\n" + std::string(2 * depth, ' ') + (isObject ? "}" : "]");
}
}  // namespace

std::string WriteLevelRepo(const core_game::LevelRepo& repo) {
  std::string out;
  Write(Json(repo), 0, out);
  out += "\n";
  return out;
}

}  // namespace levelgen
