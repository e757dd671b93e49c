#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A font file as found; the renderer builds its faces from the bytes.
struct Font {
  std::string key;
  std::string path;
  std::vector<uint8_t> bytes;
};

}  // namespace engine
