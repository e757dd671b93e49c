#pragma once
#include <cstdint>
#include <string>

namespace foundation {

// The most of any count the game keeps (coins, stars, powerups, hearts, event currencies, the level
// reached): far beyond what play reaches, and low enough that the sum of two never overflows an int.
inline constexpr int kMaxCount = 1'000'000'000;

// `value` limited to 0..kMaxCount. A value outside, as a restored copy or an edited store may hold, is
// clamped with a warning naming `key`, once per key and process.
int BoundedCount(int64_t value, const std::string& key);

// a + b limited to 0..kMaxCount, for counts added up from bounded parts.
int SaturatingAdd(int64_t a, int64_t b);

}  // namespace foundation
