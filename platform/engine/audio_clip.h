#pragma once
#include <string>

namespace engine {

// What the game knows of a sound file without decoding it; the media layer streams the samples from
// `path` itself.
struct AudioClip {
  std::string key;
  std::string path;
  double duration = 0;  // seconds
  int sampleRate = 0;
  int channels = 0;
};

}  // namespace engine
