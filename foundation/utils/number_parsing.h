#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace foundation {

// A signed 64-bit decimal integer: optional surrounding white space, an optional sign, ASCII digits.
// Nothing for anything else, including values out of range.
std::optional<int64_t> TryParseInt64(std::string_view text);

}  // namespace foundation
