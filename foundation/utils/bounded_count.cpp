#include "foundation/utils/bounded_count.h"

#include <algorithm>
#include <set>

#include "platform/engine/log.h"

namespace foundation {

int BoundedCount(int64_t value, const std::string& key) {
  if (value >= 0 && value <= kMaxCount) return static_cast<int>(value);
  const int bounded = value < 0 ? 0 : kMaxCount;
  static std::set<std::string> reported;
  if (reported.insert(key).second)
    engine::Debug::LogWarning("The value under \"" + key + "\" is " + std::to_string(value) +
                              ", outside 0.." + std::to_string(kMaxCount) + "; it is read as " +
                              std::to_string(bounded) + ".");
  return bounded;
}

int SaturatingAdd(int64_t a, int64_t b) {
  // Bounded parts keep the sum far inside int64; anything larger is clamped before it is added.
  const auto clamp = [](int64_t v) { return std::clamp<int64_t>(v, -int64_t{kMaxCount}, kMaxCount); };
  return static_cast<int>(std::clamp<int64_t>(clamp(a) + clamp(b), 0, kMaxCount));
}

}  // namespace foundation
